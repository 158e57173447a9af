#pragma once
// A recurrence rule as read, kept in the room it needs: libical's own struct holds every BY
// list at its largest, near 3 KB a rule, which a calendar of many repeating events pays for
// each of them. Its RSCALE text is owned here, so it outlives the file it was read from.
// Internal to ical/.

#include <libical/ical.h>

#include <array>
#include <string>
#include <vector>

namespace tavrene {

class StoredRule {
  public:
    explicit StoredRule(const icalrecurrencetype& rule);

    // libical's struct again; its RSCALE text points into this object, which must outlive it.
    icalrecurrencetype rule() const;

  private:
    icalrecurrencetype_frequency freq_;
    icaltimetype until_;
    int count_;
    short interval_;
    icalrecurrencetype_weekday weekStart_;
    icalrecurrencetype_skip skip_;
    bool hasRscale_ = false;
    std::string rscale_;
    // The BY lists one after another, each as far as its end mark; ends_[i] is where list i
    // ends in values_.
    std::vector<short> values_;
    std::array<unsigned short, 9> ends_{};
};

} // namespace tavrene
