#pragma once
// ProfileReports: where the profile sends the analytics reports its counters trigger (login-day
// and advert-count milestones, the day's level count, first-time events). The analytics sender
// registers itself with UserData::SetReports; with none registered the reports go nowhere.
#include <string>

namespace game {

class ProfileReports {
public:
    virtual ~ProfileReports() = default;
    /// The login-day count became 3, 5 or 7; `level` is the current level.
    virtual void ReportLoginDays(int day, int level) = 0;
    /// A new day began: the previous day's level count.
    virtual void ReportEverydayLevelSum(int sum) = 0;
    /// The rewarded-advert count reached its milestone ("Look_10", "1").
    virtual void ReportLookRewardADsSum(const std::string& name, const std::string& value) = 0;
    /// The count of adverts watched reached its milestone ("Look_30", "1").
    virtual void ReportLookADsSum(const std::string& name, const std::string& value) = 0;
    /// A first-time event happened for the first time on this profile.
    virtual void ReportFirstEvent(const std::string& name) = 0;
};

}  // namespace game
