#pragma once
// Japanese words for a repeat rule the dialog's choices cannot show, for its 「カスタム: …」
// item: "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE" reads 「2 週間ごと (月・水)」. A rule with parts
// the words would not say truly comes back as written.

#include <string>
#include <string_view>

namespace tavrene {

// rule: an RRULE value ("FREQ=…;…"), UTF-8 words out.
std::string RepeatWords(std::string_view rule);

} // namespace tavrene
