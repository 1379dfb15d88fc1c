#include "screens/system/GiftWheelRules.h"

#include "data/GameDatas.h"
#include "engine/localization/Localization.h"
#include "screens/system/SystemScreens.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Quillo::Screens {

std::int64_t FreeGiftRemainingSeconds(std::uint32_t lastFreeGiftTime, std::uint32_t utcNow) {
  const std::int64_t remaining =
      static_cast<std::int64_t>(lastFreeGiftTime) + GiftWheelRules::FreeGiftWait - static_cast<std::int64_t>(utcNow);
  if (remaining < 0) return 0;
  // A clock set back before the last gift would ask for a wait of days: it never exceeds the full wait.
  return remaining > GiftWheelRules::FreeGiftWait ? GiftWheelRules::FreeGiftWait : remaining;
}

std::string FreeGiftCountdownText(std::int64_t remainingSeconds, bool withSeconds) {
  if (remainingSeconds < 0) remainingSeconds = 0;
  const long long hours = (remainingSeconds / 3600) % 24, minutes = (remainingSeconds / 60) % 60,
                  seconds = remainingSeconds % 60;
  char text[32];
  if (withSeconds)
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
  return text;
}

namespace GiftWheelRules {

float SpinDegrees(int r, bool firstSpin) {
  return (static_cast<float>(r) + (firstSpin ? 0.5f : 0.0f)) * SegmentDegrees + 1800.0f;
}

float CardAngle(int i) { return 22.5f + SegmentDegrees * static_cast<float>(i); }

int WinningSegment(double wheelDegrees) {
  int winner = -1;
  for (int i = 0; i < SegmentCount; ++i) {
    double onScreen = std::fmod(wheelDegrees + CardAngle(i), 360.0);
    if (onScreen < 0) onScreen += 360.0;
    // A hair of rounding slack: a wheel that turned a whole number of segments stops exactly on a boundary.
    if (onScreen >= 337.5 - 1e-3 || onScreen <= 22.5 + 1e-3) winner = i;
  }
  return winner;
}

int BallIdOf(WheelGiftType type) {
  WheelGift gift;
  gift.type = type;
  return gift.BallId();
}

Grant GrantGift(const WheelGift& gift, GameDatas& datas, std::uint32_t utcNow) {
  Grant grant;
  const int amount = gift.amount > 0 ? gift.amount : 0;
  if (gift.type == WheelGiftType::Diamond) {
    const long long sum = static_cast<long long>(datas.diamonds()) + amount;
    datas.SetDiamonds(sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum));
    grant.currencies = true;
  } else if (gift.type == WheelGiftType::Gold) {
    const std::uint64_t coins = datas.coins(), add = static_cast<std::uint64_t>(amount);
    datas.SetCoins(coins > std::numeric_limits<std::uint64_t>::max() - add ? std::numeric_limits<std::uint64_t>::max()
                                                                           : coins + add);
    grant.currencies = true;
  } else if (int ball = BallIdOf(gift.type); ball >= 0) {
    datas.AddBalls(ball, amount);
    datas.SetSelectedBallId(ball);
    grant.ball = true;
  }
  datas.SetLastFreeGiftTime(utcNow);
  return grant;
}

namespace {
// "{0} coins" and the like in the player's language; the English text when the table has no such term.
std::string Described(const char* term, const char* english, const std::string& amount) {
  std::string text = Engine::Localization::Shared().TryGetTerm(term).value_or(english);
  const std::string::size_type at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, amount);
  return text;
}

std::string GiftLabel(const WheelGift& gift) {
  const std::string amount = std::to_string(gift.amount > 0 ? gift.amount : 0);
  switch (gift.type) {
  case WheelGiftType::Diamond:
    return Described("wheel_gift_diamonds", "{0} diamonds", amount);
  case WheelGiftType::Gold:
    return Described("wheel_gift_coins", "{0} coins", amount);
  case WheelGiftType::GoldenBall:
    return Described("wheel_gift_golden_balls", "{0} golden balls", amount);
  case WheelGiftType::RedBall:
    return Described("wheel_gift_red_balls", "{0} red balls", amount);
  case WheelGiftType::BlueBall:
    return Described("wheel_gift_blue_balls", "{0} blue balls", amount);
  case WheelGiftType::VioletBall:
    return Described("wheel_gift_violet_balls", "{0} violet balls", amount);
  case WheelGiftType::OrangeBall:
    return Described("wheel_gift_orange_balls", "{0} orange balls", amount);
  }
  return amount;
}
} // namespace

std::vector<Odds> GiftOdds(const std::vector<WheelGift>& gifts) {
  std::vector<Odds> odds;
  std::vector<WheelGift> seen;
  const int segments = static_cast<int>(gifts.size()) < SegmentCount ? static_cast<int>(gifts.size()) : SegmentCount;
  if (segments == 0) return odds;
  for (int i = 0; i < segments; ++i) {
    const WheelGift& gift = gifts[static_cast<std::size_t>(i)];
    bool known = false;
    for (std::size_t k = 0; k < seen.size(); ++k) {
      if (seen[k].type == gift.type && seen[k].amount == gift.amount) {
        odds[k].percent += 100.0 / segments;
        known = true;
        break;
      }
    }
    if (known) continue;
    seen.push_back(gift);
    odds.push_back({GiftLabel(gift), 100.0 / segments});
  }
  return odds;
}

std::string AmountText(int amount) { return "x" + std::to_string(amount); }

} // namespace GiftWheelRules
} // namespace Quillo::Screens
