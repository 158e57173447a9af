/*
 * Merges the page options given on a command line with the stored settings, item by item.
 */
#include "cli/ShownPageOptions.h"

namespace tavrene {

PageOptions ShownPageOptions(const PageOptions& given, const AppSettings& settings) {
    PageOptions shown;
    shown.eto = given.eto || settings.options.ShowEto != 0;
    shown.rokuyo = given.rokuyo || settings.options.ShowRokuyo != 0;
    shown.sekki = given.sekki || settings.options.ShowSekki != 0;
    const AlmanacLayers& flags = given.almanac;
    const AlmanacLayers stored = AlmanacLayersOf(settings.options);
    // For 選日 the flag counts only as zero or not zero: when it is set, the kinds come from
    // SenjitsuKinds, not from the flag's own value.
    shown.almanac = {flags.zassetsu || stored.zassetsu, flags.moon || stored.moon,
                     flags.senjitsu != 0 ? settings.options.SenjitsuKinds : stored.senjitsu,
                     flags.chokuShuku || stored.chokuShuku};
    shown.almanacRules = AlmanacRulesOf(settings.options);
    return shown;
}

} // namespace tavrene
