#include "calendar/Senjitsu.h"

#include "calendar/Sexagenary.h"

namespace tavrene {

namespace {

// Branches and sexagenary entries by name (Sexagenary.h).
constexpr int kNe = 0, kUshi = 1, kTora = 2, kU = 3, kTatsu = 4, kMi = 5, kUma = 6, kHitsuji = 7,
              kSaru = 8, kTori = 9, kInu = 10, kI = 11;
constexpr int kKinoeNe = 0, kTsuchinotoMi = 5, kTsuchinoeTora = 14, kKinoeSaru = 20,
              kMizunotoMi = 29, kKinoeUma = 30, kTsuchinoeSaru = 44, kMizunoeNe = 48,
              kMizunotoUshi = 49, kHinoeTatsu = 52, kTsuchinoeUma = 54, kKanoeSaru = 56,
              kMizunoeInu = 58, kMizunotoI = 59;

// 一粒万倍日: 節月 and day branch, as almanacs print it.
constexpr std::array<std::array<int, 2>, 12> kIchiryumanbaiBranches = {{
    {kUshi, kUma},   // 1
    {kTori, kTora},  // 2
    {kNe, kU},       // 3
    {kU, kTatsu},    // 4
    {kMi, kUma},     // 5
    {kTori, kUma},   // 6
    {kNe, kHitsuji}, // 7
    {kU, kSaru},     // 8
    {kTori, kUma},   // 9
    {kTori, kInu},   // 10
    {kI, kNe},       // 11
    {kU, kNe},       // 12
}};

// 天赦日: one 干支 for each season of 節月 1-3, 4-6, 7-9 and 10-12.
constexpr std::array<int, 4> kTenshaDays = {kTsuchinoeTora, kKinoeUma, kTsuchinoeSaru, kKinoeNe};

// 三隣亡: the branch by 節月 1, 4, 7, 10 / 2, 5, 8, 11 / 3, 6, 9, 12.
constexpr std::array<int, 3> kSanrinboBranches = {kI, kTora, kUma};

// 不成就日: the first 旧暦 day of each month pair 1 and 7, 2 and 8, … 6 and 12; then every
// eighth day.
constexpr std::array<int, 6> kFujojuFirstDays = {3, 2, 1, 4, 5, 6};
constexpr int kFujojuStep = 8;

// 選日 that are a run of the sexagenary cycle, both ends included, less any days named apart.
struct CycleRunRule {
    Senjitsu kind;
    int first;
    int last;
    std::array<int, 4> except;
};
constexpr int kNoDay = -1;
constexpr CycleRunRule kCycleRunRules[] = {
    // 八専: 壬子 … 癸亥, less its 間日 癸丑, 丙辰, 戊午 and 壬戌.
    {Senjitsu::Hassen,
     kMizunoeNe,
     kMizunotoI,
     {kMizunotoUshi, kHinoeTatsu, kTsuchinoeUma, kMizunoeInu}},
    // 十方暮: 甲申 … 癸巳.
    {Senjitsu::Jippogure, kKinoeSaru, kMizunotoMi, {kNoDay, kNoDay, kNoDay, kNoDay}},
    // 天一天上: 癸巳 … 戊申.
    {Senjitsu::Tenichitenjo, kMizunotoMi, kTsuchinoeSaru, {kNoDay, kNoDay, kNoDay, kNoDay}},
};

// 選日 of one 干支 or one branch.
struct CycleDayRule {
    Senjitsu kind;
    int sexagenary;
};
constexpr CycleDayRule kCycleDayRules[] = {
    {Senjitsu::Kinoene, kKinoeNe},
    {Senjitsu::Koshin, kKanoeSaru},
    {Senjitsu::Tsuchinotomi, kTsuchinotoMi},
};
struct BranchRule {
    Senjitsu kind;
    int branch;
};
constexpr BranchRule kBranchRules[] = {{Senjitsu::Torano, kTora}, {Senjitsu::Mino, kMi}};

constexpr bool InRun(const CycleRunRule& rule, int sexagenary) {
    for (const int day : rule.except) {
        if (day == sexagenary) {
            return false;
        }
    }
    return sexagenary >= rule.first && sexagenary <= rule.last;
}

constexpr bool IsFujoju(const LunarDate& lunar) {
    const int first = kFujojuFirstDays[static_cast<std::size_t>((lunar.month - 1) % 6)];
    return lunar.day >= first && (lunar.day - first) % kFujojuStep == 0;
}

// Every rule above but 不成就日, which goes by the 旧暦.
constexpr SenjitsuSet ByMonthAndCycle(std::size_t month, int sexagenary) {
    const int branch = BranchOf(sexagenary);
    SenjitsuSet set = 0;
    for (const int lucky : kIchiryumanbaiBranches[month]) {
        if (branch == lucky) {
            set |= SenjitsuBit(Senjitsu::Ichiryumanbai);
        }
    }
    if (sexagenary == kTenshaDays[month / 3]) {
        set |= SenjitsuBit(Senjitsu::Tensha);
    }
    if (branch == kSanrinboBranches[month % 3]) {
        set |= SenjitsuBit(Senjitsu::Sanrinbo);
    }
    for (const CycleRunRule& rule : kCycleRunRules) {
        if (InRun(rule, sexagenary)) {
            set |= SenjitsuBit(rule.kind);
        }
    }
    for (const CycleDayRule& rule : kCycleDayRules) {
        if (sexagenary == rule.sexagenary) {
            set |= SenjitsuBit(rule.kind);
        }
    }
    for (const BranchRule& rule : kBranchRules) {
        if (branch == rule.branch) {
            set |= SenjitsuBit(rule.kind);
        }
    }
    return set;
}

// Those rules for every 節月 (0..11) and 干支, worked out once, at compile time.
constexpr std::array<std::array<SenjitsuSet, kSexagenaryCount>, 12> MakeTable() {
    std::array<std::array<SenjitsuSet, kSexagenaryCount>, 12> table{};
    for (std::size_t month = 0; month < 12; ++month) {
        for (int sexagenary = 0; sexagenary < kSexagenaryCount; ++sexagenary) {
            table[month][static_cast<std::size_t>(sexagenary)] = ByMonthAndCycle(month, sexagenary);
        }
    }
    return table;
}
constexpr std::array<std::array<SenjitsuSet, kSexagenaryCount>, 12> kByMonthAndCycle = MakeTable();

} // namespace

const std::array<std::u16string_view, kSenjitsuCount> SenjitsuNames = {
    u"一粒万倍日", u"天赦日", u"不成就日", u"三隣亡", u"八専",   u"十方暮",
    u"天一天上",   u"甲子",   u"庚申",     u"己巳",   u"寅の日", u"巳の日",
};

SenjitsuSet SenjitsuOf(int setsuMonth, int sexagenaryIndex, const LunarDate& lunar) {
    SenjitsuSet set = kByMonthAndCycle[static_cast<std::size_t>(setsuMonth - 1)]
                                      [static_cast<std::size_t>(sexagenaryIndex)];
    if (lunar.month >= 1 && IsFujoju(lunar)) {
        set |= SenjitsuBit(Senjitsu::Fujoju);
    }
    return set;
}

} // namespace tavrene
