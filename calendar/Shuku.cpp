/*
 * Defines the names that ShukuIndex picks from, so their order must match its cycle.
 */
#include "calendar/Shuku.h"

namespace tavrene {

const std::array<std::u16string_view, kShukuCount> ShukuNames = {
    u"角", u"亢", u"氐", u"房", u"心", u"尾", u"箕", u"斗", u"牛", u"女",
    u"虚", u"危", u"室", u"壁", u"奎", u"婁", u"胃", u"昴", u"畢", u"觜",
    u"参", u"井", u"鬼", u"柳", u"星", u"張", u"翼", u"軫",
};

} // namespace tavrene
