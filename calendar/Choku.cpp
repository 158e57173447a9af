/*
 * Supplies the names of the twelve 直 in ChokuIndex order.
 */
#include "calendar/Choku.h"

namespace tavrene {

const std::array<std::u16string_view, kChokuCount> ChokuNames = {
    u"建", u"除", u"満", u"平", u"定", u"執", u"破", u"危", u"成", u"納", u"開", u"閉",
};

} // namespace tavrene
