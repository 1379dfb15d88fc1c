/*
 * Two independent timers decide a save, the countdown of a request and the quiet time or total age
 * of an unsaved change; whichever runs out first clears both through Saved().
 */
#include "app/SaveScheduler.h"

namespace Quillo {

void SaveScheduler::Saved() {
  m_timeBeforeSave = 0;
  m_unsaved = false;
  m_quiet = 0;
  m_pending = 0;
}

bool SaveScheduler::Tick(float unscaledSeconds, bool changed) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  if (changed) {
    if (!m_unsaved) m_pending = 0;
    m_unsaved = true;
    m_quiet = 0;
  } else if (m_unsaved) {
    // At 0.5 s a frame, the fourth unchanged frame reaches the 2 s default.
    m_quiet += unscaledSeconds;
  }
  if (m_unsaved) m_pending += unscaledSeconds;
  bool save = false;
  if (m_timeBeforeSave > 0) {
    m_timeBeforeSave -= unscaledSeconds;
    if (m_timeBeforeSave <= 0) save = true;
  }
  if (m_unsaved && (m_quiet >= idleDelay || m_pending >= maximumDelay)) save = true;
  if (save) Saved();
  return save;
}

} // namespace Quillo
