#pragma once
// When the player's data goes to disk between the pause and quit saves. A save request starts a one-second
// countdown on the unscaled clock (a burst of requests gives one write a second after the last). Changes
// that come without a request (a drive's shot count, a world's best score) are caught too: once the record
// has stayed unchanged for `idleDelay` seconds after a change it is written, and a record that keeps changing
// is written at the latest `maximumDelay` seconds after its first unsaved change. A kill loses at most those
// few seconds of play.
namespace Quillo {

class SaveScheduler final {
public:
  float requestDelay = 1.0f;
  float idleDelay = 2.0f;
  float maximumDelay = 10.0f;

  // A save request: the countdown starts (again) from `requestDelay`.
  void Request() { m_timeBeforeSave = requestDelay; }
  // Something was written by another path (pause, quit, scene change): nothing is pending any more.
  void Saved();

  // One frame of `unscaledSeconds`; `changed` tells whether the data differs from the previous frame's.
  // True when the data must be saved now.
  bool Tick(float unscaledSeconds, bool changed);

  float timeBeforeSave() const { return m_timeBeforeSave; }
  bool unsavedChange() const { return m_unsaved; }

private:
  float m_timeBeforeSave = 0;
  bool m_unsaved = false;
  float m_quiet = 0;   // seconds since the last change
  float m_pending = 0; // seconds since the first unsaved change
};

} // namespace Quillo
