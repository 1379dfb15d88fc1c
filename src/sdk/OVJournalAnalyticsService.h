#pragma once
// What the analytics service modules have in common here: there is no analytics service to send to, so each
// records every event it receives in the local analytics journal under its own module name.
#include "sdk/OVAnalytics.h"
#include "sdk/OVModule.h"

namespace Orvane {

class OVJournalAnalyticsService : public OVModule, public OVAnalyticsService {
public:
  void SendDesignEvent(const OVDesignEvent& event) override;
  void SendProgressionEvent(const OVProgressionEvent& event) override;
  void SendAdEvent(const OVAdEvent& event) override;

protected:
  OVModule* FindParent() override;

private:
  bool Records() const { return !isInert() && !isDisabled(); }
};

} // namespace Orvane
