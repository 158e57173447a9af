/*
 * Builds the text the command line shows, in Japanese or English: the help, the usage errors, the
 * failure lines and the headings of months and days. UsesJapaneseMessages reads the language from
 * the environment, and the other functions take that choice as their japanese argument, so they
 * keep no state and can be called in any order. They return strings and print nothing.
 * UsageErrorLine works from a CommandRequest whose error and matching detail fields are already
 * filled in, and AddEventCalendarLine from the result of a folder check.
 */
#include "cli/CommandLineText.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <cstring>

namespace tavrene {

namespace {

// The mode an option belongs to.
QString ModeFor(const QString& option, bool japanese) {
    // The tests run from the narrowest group of options to the widest. Where the answer is a
    // single mode, its name is the same in both languages, so japanese matters only where several
    // modes are joined by words or punctuation.
    if (option == QStringLiteral("--years")) {
        return QStringLiteral("--export-ics");
    }
    if (option == QStringLiteral("--calendar")) {
        return japanese
                   ? QStringLiteral("--print-pdf・--agenda・--reminders・--add-event のいずれか")
                   : QStringLiteral("--print-pdf, --agenda, --reminders or --add-event");
    }
    if (option == QStringLiteral("--start") || option == QStringLiteral("--end") ||
        option == QStringLiteral("--location")) {
        return QStringLiteral("--add-event");
    }
    if (option == QStringLiteral("--months") || option == QStringLiteral("--eto")) {
        return japanese ? QStringLiteral("--print-pdf か --agenda")
                        : QStringLiteral("--print-pdf or --agenda");
    }
    if (option == QStringLiteral("--tsv")) {
        return japanese ? QStringLiteral("--agenda か --find-days")
                        : QStringLiteral("--agenda or --find-days");
    }
    if (option == QStringLiteral("--from") || option == QStringLiteral("--to") ||
        option == QStringLiteral("--weekday") || option == QStringLiteral("--not") ||
        option == QStringLiteral("--shuku")) {
        return QStringLiteral("--find-days");
    }
    // The fallback for every option not tested above, such as --sekki or --moon, which all three
    // of these modes accept. A new option that belongs elsewhere needs its own test before this
    // point, or the message would send the user to the wrong modes.
    return japanese ? QStringLiteral("--export-ics・--print-pdf・--agenda のいずれか")
                    : QStringLiteral("--export-ics, --print-pdf or --agenda");
}

// Whether the C library would take Japanese from LANGUAGE, a list like "fr:ja:en". The
// program's messages exist in Japanese and English only: other languages are passed over as
// the C library passes over a language it has no messages in, and a list without either
// leaves the messages untranslated, in English.
bool JapaneseByLanguageList(const QByteArray& list) {
    // The first entry that decides wins, so order matters: "fr:ja:en" skips fr and gives true at
    // ja, while "fr:en:ja" stops at en and gives false. An empty entry, as in "fr::ja", matches no
    // test and is skipped like an unknown language.
    for (const QByteArray& language : list.split(':')) {
        // A prefix test, so that "ja", "ja_JP" and "ja_JP.UTF-8" all count.
        if (language.startsWith("ja")) {
            return true;
        }
        // English needs no translation, so reaching it ends the search even if Japanese follows. C
        // and POSIX are compared whole, being complete locale names and not language codes that a
        // territory may follow.
        if (language.startsWith("en") || language == "C" || language == "POSIX") {
            return false;
        }
    }
    return false;
}

} // namespace

// Gives true for Japanese and false for English, which also serves every other language. The
// environment is read again on each call and nothing is cached, so a change to these variables
// between two calls can change the answer.
bool UsesJapaneseMessages() {
    // The order in which the C library chooses the language of messages.
    QByteArray locale = "C";
    // The first variable that is set and not empty decides, and later ones are not consulted. With
    // LC_MESSAGES=en_US.UTF-8 and LANG=ja_JP.UTF-8 the locale is the English one, although LANG
    // asks for Japanese.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // LC_ALL="" does not hide LC_MESSAGES or LANG. If all three are empty, the locale stays
        // "C" and the messages are English whatever LANGUAGE holds.
        if (!value.isEmpty()) {
            locale = value;
            break;
        }
    }
    // LANGUAGE comes first, except in the C locale, whose messages are fixed.
    const QByteArray languages = qgetenv("LANGUAGE");
    if (!languages.isEmpty() && locale != "C" && locale != "POSIX") {
        // Once the list is consulted it decides alone. LANGUAGE=fr with LANG=ja_JP.UTF-8 gives
        // English, because a list with neither language returns false and does not fall back to
        // the locale.
        return JapaneseByLanguageList(languages);
    }
    return locale.startsWith("ja");
}

// Returns the whole help with its final newline, unlike the error lines below, which end without
// one. The two texts describe the same options, so a change to an option belongs in both. The
// limits 1970 and 2050 are written out here and again in several messages of UsageErrorLine, and
// all of them have to agree with what the parser accepts.
QString UsageText(bool japanese) {
    if (japanese) {
        // Adjacent literals join into one string, so only \n ends a line of output. Several
        // literals stop in the middle of a line and the next one continues it. The descriptions
        // are aligned by display width, where a Japanese character takes two columns, so counting
        // characters gives the wrong indent.
        return QStringLiteral(
            "使い方: tavrene [オプション]...\n"
            "日本の暦を月ごとにウィンドウに表示します。下のいずれかのオプションを付けると、\n"
            "ウィンドウを開かずにファイルを書き出して終了します。\n"
            "\n"
            "  -h, --help                   この説明を表示して終了する\n"
            "  -v, --version                バージョンを表示して終了する\n"
            "      --export-ics FILE        祝日を iCalendar 形式で FILE に書き出す（- "
            "は標準出力）\n"
            "      --years FIRST[-LAST]     書き出す年（1970〜2050、省略時は今年）\n"
            "      --print-pdf FILE         月ごとに 1 ページの PDF を FILE に書き出す\n"
            "                               （A4、600 dpi、余白は設定ファイルの値）\n"
            "      --months YYYY-MM[..YYYY-MM]\n"
            "                               印刷する月（1970-01〜2050-12、省略時は今月）\n"
            "      --agenda                 月の日ごとの祝日・暦注・予定を標準出力に表示する\n"
            "      --calendar PATH          予定を読むカレンダー（.ics ファイル、vdir フォルダ、\n"
            "                               vdirsyncer "
            "の保存先フォルダ。繰り返し指定可、--print-pdf、\n"
            "                               --agenda、--reminders。省略時は設定の表示する\n"
            "                               カレンダー）\n"
            "      --tsv                    予定と暦注を 1 行に 1 件、タブ区切りで表示する\n"
            "                               （開始、終了、件名、カレンダー。--agenda）\n"
            "      --eto                    干支を表示する（--print-pdf、--agenda）\n"
            "      --rokuyo                 六曜を加える\n"
            "      --sekki                  二十四節気を加える\n"
            "      --zassetsu               雑節を加える・表示する\n"
            "      --moon                   月相とその時刻を加える・表示する\n"
            "      --senjitsu               選日を加える（--export-ics は 12 種すべて）・表示する\n"
            "      --choku                  十二直と二十八宿を加える・表示する\n"
            "      --find-days              条件に合う日を 1 行に 1 日、標準出力に表示する\n"
            "      --reminders              ウィンドウを開かずに、予定の通知をデスクトップに\n"
            "                               表示し続ける（一人に一つ。SIGTERM で終了）\n"
            "      --add-event SUMMARY      件名 SUMMARY の予定を vdir "
            "カレンダーに新しく書き込み、\n"
            "                               そのファイルのパスを表示する\n"
            "\n"
            "--add-event の指定（時刻は TZ のタイムゾーン）:\n"
            "      --start YYYY-MM-DD[THH:MM]\n"
            "                               始まり（日付だけなら終日の予定）\n"
            "      --end YYYY-MM-DD[THH:MM] 終わり（省略時は 1 時間後、終日なら 1 日。日付は\n"
            "                               --agenda --tsv と同じく最終日の翌日）\n"
            "      --location TEXT          場所\n"
            "      --calendar PATH          書き込む vdir フォルダ（省略時は設定の表示する\n"
            "                               カレンダーのうち、書き込める最初の vdir フォルダ）\n"
            "\n"
            "--find-days の条件（LIST はカンマ区切りの名前。一つのオプションの中はいずれか、\n"
            "オプションどうしはすべてを満たす日）:\n"
            "      --from YYYY-MM-DD        期間の始め（1970-01-01〜2050-12-31、省略時は今日）\n"
            "      --to YYYY-MM-DD          期間の終わり（省略時は始めの 1 年後）\n"
            "      --weekday LIST           日,月,火,水,木,金,土 と "
            "祝（祝日・振替休日・国民の休日）\n"
            "      --rokuyo LIST            六曜: 大安,赤口,先勝,友引,先負,仏滅\n"
            "      --senjitsu LIST          選日: 一粒万倍日,天赦日,不成就日,三隣亡,八専,十方暮,\n"
            "                               天一天上,甲子,庚申,己巳,寅の日,巳の日（+ "
            "で結んだ名前は\n"
            "                               同じ日にすべて: 一粒万倍日+天赦日,寅の日）\n"
            "      --not LIST               除く選日と六曜（どれか一つでもある日を除く）\n"
            "      --choku LIST             十二直: 建,除,満,平,定,執,破,危,成,納,開,閉\n"
            "      --shuku LIST             二十八宿: 角,亢,氐,房,心,尾,箕,斗,牛,女,虚,危,室,壁,\n"
            "                               奎,婁,胃,昴,畢,觜,参,井,鬼,柳,星,張,翼,軫\n"
            "      --tsv                    日付、曜日、六曜、選日、祝日名をタブ区切りで表示する\n"
            "\n"
            "--print-pdf では設定ファイルの干支・六曜・二十四節気・雑節・月相・選日・\n"
            "十二直・二十八宿の設定に従い、それぞれのオプションはそれを今回だけ有効にします。\n"
            "--agenda も同じ設定に従います。設定ファイルは書き換えません。\n"
            "予定の時刻は TZ のタイムゾーンで表示します。\n"
            "終了ステータス: 0 成功、1 ファイル（標準出力）に書き込めなかった、または --calendar "
            "の\n"
            "カレンダーが見つからなかった、--add-event のカレンダーに書き込めなかった、\n"
            "2 引数の誤り。\n");
    }
    // The names a LIST takes are printed in Japanese here as well, since they are what the user
    // types and not a description to be translated.
    return QStringLiteral(
        "Usage: tavrene [OPTION]...\n"
        "Shows the Japanese calendar a month at a time in a window. With one of the options\n"
        "below it writes a file instead, opens no window and exits.\n"
        "\n"
        "  -h, --help                   show this help and exit\n"
        "  -v, --version                show the version and exit\n"
        "      --export-ics FILE        write the national holidays to FILE as iCalendar\n"
        "                               (- for standard output)\n"
        "      --years FIRST[-LAST]     the years to write, 1970-2050 (default: this year)\n"
        "      --print-pdf FILE         write a PDF to FILE, one month a page\n"
        "                               (A4 at 600 dpi, margins from the settings file)\n"
        "      --months YYYY-MM[..YYYY-MM]\n"
        "                               the months to print, 1970-01 to 2050-12\n"
        "                               (default: this month)\n"
        "      --agenda                 print the days of the months with their holiday,\n"
        "                               almanac items and events on standard output\n"
        "      --calendar PATH          a calendar to read events from: an .ics file, a vdir\n"
        "                               folder or a vdirsyncer collection root (repeatable;\n"
        "                               --print-pdf, --agenda, --reminders; default: the\n"
        "                               calendars the settings show)\n"
        "      --tsv                    print the events and the almanac, one a line,\n"
        "                               tab-separated: start, end, summary, calendar\n"
        "                               (--agenda)\n"
        "      --eto                    show the sexagenary names (--print-pdf, --agenda)\n"
        "      --rokuyo                 add each day's rokuyo\n"
        "      --sekki                  add the 24 solar terms\n"
        "      --zassetsu               add or show the zassetsu days\n"
        "      --moon                   add or show the moon's phases and their times\n"
        "      --senjitsu               add or show the senjitsu (--export-ics: all twelve)\n"
        "      --choku                  add or show the 12 choku and the 28 shuku\n"
        "      --find-days              print the days that fit, one a line\n"
        "      --reminders              show the events' alarms as desktop notifications,\n"
        "                               without a window, until ended (one per user)\n"
        "      --add-event SUMMARY      write a new event into a vdir calendar and print the\n"
        "                               path of its file\n"
        "\n"
        "The options of --add-event (times in the time zone TZ names):\n"
        "      --start YYYY-MM-DD[THH:MM]\n"
        "                               the start; a date alone makes an all-day event\n"
        "      --end YYYY-MM-DD[THH:MM] the end (default: an hour later, or the one day); a\n"
        "                               date is the day after the last, as in --agenda --tsv\n"
        "      --location TEXT          where it takes place\n"
        "      --calendar PATH          the vdir folder to write to (default: the first one\n"
        "                               the settings show that this user can write)\n"
        "\n"
        "The choices of --find-days (LIST: names separated by commas; a day fits an option\n"
        "when it has any of its names, and must fit every option given):\n"
        "      --from YYYY-MM-DD        the first day, 1970-01-01 to 2050-12-31 (default: today)\n"
        "      --to YYYY-MM-DD          the last day (default: a year after the first)\n"
        "      --weekday LIST           日,月,火,水,木,金,土 and 祝 (a national holiday, a\n"
        "                               substitute holiday or a citizens' holiday)\n"
        "      --rokuyo LIST            大安,赤口,先勝,友引,先負,仏滅\n"
        "      --senjitsu LIST          一粒万倍日,天赦日,不成就日,三隣亡,八専,十方暮,天一天上,\n"
        "                               甲子,庚申,己巳,寅の日,巳の日; names joined with + must\n"
        "                               all fall on the day: 一粒万倍日+天赦日,寅の日\n"
        "      --not LIST               senjitsu and rokuyo names a day must not have\n"
        "      --choku LIST             建,除,満,平,定,執,破,危,成,納,開,閉\n"
        "      --shuku LIST             角,亢,氐,房,心,尾,箕,斗,牛,女,虚,危,室,壁,奎,婁,胃,昴,畢,\n"
        "                               觜,参,井,鬼,柳,星,張,翼,軫\n"
        "      --tsv                    print date, weekday, rokuyo, senjitsu and holiday,\n"
        "                               tab-separated\n"
        "\n"
        "--print-pdf draws what the settings file asks for (sexagenary names, rokuyo,\n"
        "solar terms and the almanac's layers), and so does --agenda; each of the options\n"
        "above turns its part on for this run. The settings file is never written.\n"
        "Events are shown in the time zone TZ names.\n"
        "Exit status: 0 on success, 1 if the file (or standard output) cannot be written or\n"
        "a calendar given with --calendar is not found or --add-event's calendar cannot be\n"
        "written, 2 for wrong arguments.\n");
}

// Returns one line without a newline, in the form "tavrene: ", message, hint. Which fields of the
// request are read depends on the error: most cases use subject, the platform cases also
// platforms, and UnknownName also nameOption and validNames. TwoModes and MixedEventTimes use the
// error alone.
QString UsageErrorLine(const CommandRequest& request, bool japanese) {
    const QString& s = request.subject;
    QString text;
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator added without a message. Such a value would leave text empty, and the line would
    // hold just the program name and the hint.
    switch (request.error) {
    case UsageError::None:
        // No error gives an empty string, returned here before the prefix and the hint are added,
        // so a caller can tell it from a message.
        return {};
    case UsageError::UnknownOption:
        text = japanese ? QStringLiteral("不明なオプションです: %1").arg(s)
                        : QStringLiteral("unknown option '%1'").arg(s);
        break;
    case UsageError::MissingValue:
        text = japanese ? QStringLiteral("オプション %1 には値が必要です").arg(s)
                        : QStringLiteral("option '%1' needs a value").arg(s);
        break;
    case UsageError::UnexpectedArgument:
        text = japanese ? QStringLiteral("余分な引数です: %1").arg(s)
                        : QStringLiteral("unexpected argument '%1'").arg(s);
        break;
    case UsageError::BadYears:
        text = japanese
                   ? QStringLiteral(
                         "年の指定が正しくありません: %1（1970〜2050 の FIRST か FIRST-LAST）")
                         .arg(s)
                   : QStringLiteral("invalid years '%1' (FIRST or FIRST-LAST within 1970-2050)")
                         .arg(s);
        break;
    case UsageError::BadMonths:
        text = japanese ? QStringLiteral("月の指定が正しくありません: %1（1970-01〜2050-12 の "
                                         "YYYY-MM か YYYY-MM..YYYY-MM）")
                              .arg(s)
                        : QStringLiteral("invalid months '%1' (YYYY-MM or YYYY-MM..YYYY-MM within "
                                         "1970-01 to 2050-12)")
                              .arg(s);
        break;
    case UsageError::BackwardRange:
        text = japanese ? QStringLiteral("範囲の終わりが始まりより前です: %1").arg(s)
                        : QStringLiteral("the range '%1' ends before it starts").arg(s);
        break;
    case UsageError::TwoModes:
        text = japanese ? QStringLiteral("--export-ics・--print-pdf・--agenda・--find-days・"
                                         "--reminders・--add-event は同時に指定できません")
                        : QStringLiteral("only one of --export-ics, --print-pdf, --agenda, "
                                         "--find-days, --reminders and --add-event can be used");
        break;
    case UsageError::OptionWithoutMode:
        // The subject is both the option shown and the key for ModeFor. For --tsv the English line
        // reads "tavrene: --tsv needs --agenda or --find-days (see tavrene --help)". ModeFor gets
        // the same language flag, because its answer may contain words of that language.
        text =
            japanese
                ? QStringLiteral("%1 は %2 と一緒に指定してください").arg(s, ModeFor(s, japanese))
                : QStringLiteral("%1 needs %2").arg(s, ModeFor(s, japanese));
        break;
    case UsageError::RepeatedOption:
        text = japanese ? QStringLiteral("オプション %1 が二度以上指定されています").arg(s)
                        : QStringLiteral("option '%1' given more than once").arg(s);
        break;
    case UsageError::NoDefaultYear:
        text = japanese ? QStringLiteral("今年（%1 年）は 1970〜2050 の範囲外です。--years "
                                         "で年を指定してください")
                              .arg(s)
                        : QStringLiteral("this year, %1, lies outside 1970-2050; give the years "
                                         "with --years")
                              .arg(s);
        break;
    case UsageError::NoDefaultMonth:
        text = japanese ? QStringLiteral("今月（%1）は 1970-01〜2050-12 の範囲外です。--months "
                                         "で月を指定してください")
                              .arg(s)
                        : QStringLiteral("this month, %1, lies outside 1970-01 to 2050-12; give "
                                         "the months with --months")
                              .arg(s);
        break;
    case UsageError::UnknownPlatform:
    // Both errors share one message and differ in where the bad value came from, the option or the
    // environment variable, so the user knows which to change. The braces give the local strings
    // their own scope: without them the later case labels would jump past their initialisation,
    // which C++ does not allow.
    case UsageError::UnknownEnvPlatform: {
        const QString where = request.error == UsageError::UnknownPlatform
                                  ? QStringLiteral("-platform")
                                  : QStringLiteral("QT_QPA_PLATFORM");
        const QString names = request.platforms.join(QStringLiteral(", "));
        // The three strings go in through a single arg call, which replaces the places in one
        // pass. With chained calls, a platform value containing "%3" would itself be taken for a
        // place to fill.
        text = japanese
                   ? QStringLiteral(
                         "%1 で指定した Qt プラットフォーム「%2」はありません（使えるもの: %3）")
                         .arg(where, s, names)
                   : QStringLiteral("%1: no Qt platform '%2' (available: %3)").arg(where, s, names);
        break;
    }
    case UsageError::BadDate:
        text = japanese ? QStringLiteral("日付の指定が正しくありません: %1（1970-01-01〜2050-12-31 "
                                         "の YYYY-MM-DD）")
                              .arg(s)
                        : QStringLiteral("invalid date '%1' (YYYY-MM-DD within 1970-01-01 to "
                                         "2050-12-31)")
                              .arg(s);
        break;
    case UsageError::NoDefaultDate:
        text = japanese ? QStringLiteral("今日（%1）は 1970-01-01〜2050-12-31 の範囲外です。"
                                         "--from で始めの日を指定してください")
                              .arg(s)
                        : QStringLiteral("today, %1, lies outside 1970-01-01 to 2050-12-31; give "
                                         "the first day with --from")
                              .arg(s);
        break;
    case UsageError::UnknownName: {
        // Joined with a comma and no space, the form in which a LIST is written on the command
        // line, so names can be copied from the message into the option.
        const QString names = request.validNames.join(u',');
        // The arguments change order with the language: the Japanese sentence names the option
        // first and the English one the bad name first. Whoever rewords either text has to keep
        // its own places and argument order matched.
        text = japanese ? QStringLiteral("%1 の名前が正しくありません: %2（使える名前: %3）")
                              .arg(request.nameOption, s, names)
                        : QStringLiteral("unknown name '%1' for %2 (valid: %3)")
                              .arg(s, request.nameOption, names);
        break;
    }
    case UsageError::BadDateTime:
        text = japanese ? QStringLiteral("日時の指定が正しくありません: %1（YYYY-MM-DD か "
                                         "YYYY-MM-DDTHH:MM）")
                              .arg(s)
                        : QStringLiteral("invalid date or time '%1' (YYYY-MM-DD or "
                                         "YYYY-MM-DDTHH:MM)")
                              .arg(s);
        break;
    case UsageError::MixedEventTimes:
        text = japanese ? QStringLiteral("--start と --end は、どちらも日付か、どちらも日時で"
                                         "指定してください")
                        : QStringLiteral("--start and --end must both be dates or both be dates "
                                         "with a time");
        break;
    // The hint about dates is there because an all-day end is exclusive. An event on 3 May alone
    // has --start 2026-05-03 and --end 2026-05-04, and giving 2026-05-03 for both describes no day
    // at all.
    case UsageError::EndNotAfterStart:
        text = japanese ? QStringLiteral("--end %1 が --start より後ではありません（日付の --end "
                                         "は終わりの翌日）")
                              .arg(s)
                        : QStringLiteral("--end %1 is not after --start (a date's --end is the "
                                         "day after the last)")
                              .arg(s);
        break;
    // The mode is fixed in the text, so this error fits only options that --add-event requires.
    // Another mode with a required option would need the mode passed in as well.
    case UsageError::MissingOption:
        text = japanese ? QStringLiteral("--add-event には %1 が必要です").arg(s)
                        : QStringLiteral("--add-event needs %1").arg(s);
        break;
    }
    const QString hint = japanese ? QStringLiteral("（tavrene --help を参照）")
                                  : QStringLiteral(" (see tavrene --help)");
    // The parts are joined with + after the substitution is finished, so a percent sign in what
    // the user typed is left as it is.
    return QStringLiteral("tavrene: ") + text + hint;
}

// Carries no hint to read --help, since the arguments were understood and it is the write that
// failed. Path and reason are filled in one arg call, so a path that contains "%2" is shown
// unchanged.
QString WriteFailureLine(const QString& path, const QString& reason, bool japanese) {
    return japanese ? QStringLiteral("tavrene: %1 に書き込めません: %2").arg(path, reason)
                    : QStringLiteral("tavrene: cannot write '%1': %2").arg(path, reason);
}

QString AllDayText(bool japanese) {
    return japanese ? QStringLiteral("終日") : QStringLiteral("all day");
}

// Ends with a newline, which DayHeading does not. For May 2026 the Japanese form starts "2026年5月"
// and the English one "2026-05", with the month padded to two digits. The era goes in last, after
// both numbers, so its text is never searched for places to fill.
QString MonthHeading(int year, int month, const QString& era, bool japanese) {
    return japanese ? QStringLiteral("%1年%2月 (%3)\n").arg(year).arg(month).arg(era)
                    : QStringLiteral("%1-%2 (%3)\n")
                          .arg(year)
                          .arg(month, 2, 10, QLatin1Char('0'))
                          .arg(era);
}

// The date has the same padded form in both languages, and only the weekday differs: 3 May 2026
// with weekday 0 gives "2026-05-03 (日)" or "2026-05-03 Sun". The weekday is taken from the caller
// and not checked against the date.
QString DayHeading(int year, int month, int day, int weekday, bool japanese) {
    static const char16_t* const japaneseDays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    static const char* const englishDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'));
    // Brings any number into 0 to 6, with 0 for Sunday, so the array index stays in range. In C++
    // the remainder of a negative number is not positive: -1 % 7 is -1, and adding 7 before the
    // second remainder gives 6, Saturday. A Sunday numbered 7 becomes 0.
    const int w = ((weekday % 7) + 7) % 7;
    return japanese ? date + QStringLiteral(" (") + QString::fromUtf16(japaneseDays[w]) + u')'
                    : date + u' ' + QLatin1String(englishDays[w]);
}

QString CalendarMissingLine(const QString& path, bool japanese) {
    return japanese ? QStringLiteral("tavrene: カレンダーが見つかりません: %1").arg(path)
                    : QStringLiteral("tavrene: cannot find calendar '%1'").arg(path);
}

// Both counts are printed even when one is zero, as in "skipped 2 unreadable files and 0 events".
// The function does not decide whether there is anything to report; that is left to its caller.
QString UnreadableItemsLine(const QString& path, int files, int events, bool japanese) {
    return japanese
               ? QStringLiteral("tavrene: %1: 読めなかったファイル %2 件、予定 %3 件を飛ばしました")
                     .arg(path)
                     .arg(files)
                     .arg(events)
               : QStringLiteral("tavrene: '%1': skipped %2 unreadable files and %3 events")
                     .arg(path)
                     .arg(files)
                     .arg(events);
}

// Path and summary are filled in one pass, which matters because a summary is free text and may
// hold a percent sign followed by a digit.
QString LimitedEventLine(const QString& path, const QString& summary, bool japanese) {
    return japanese ? QStringLiteral("tavrene: %1: 予定「%2」は繰り返しの展開が上限に達したため"
                                     "一部だけを示します")
                          .arg(path, summary)
                    : QStringLiteral("tavrene: '%1': the event '%2' reached the expansion limit "
                                     "and is shown in part")
                          .arg(path, summary);
}

// Turns the outcome of a folder check into a line for the user, or an empty string when the check
// found no problem. The error number in the check matters for Missing and NotWritable; the other
// two problems are explained by their text alone.
QString AddEventCalendarLine(const QString& path, const VdirCheck& check, bool japanese) {
    // strerror may reuse its buffer on the next call, so the text is copied into a QString at
    // once. It comes in the encoding of the C locale, hence fromLocal8Bit, and its language
    // follows that locale and not the japanese argument.
    const QString reason = QString::fromLocal8Bit(std::strerror(check.error));
    switch (check.problem) {
    case VdirProblem::None:
        break;
    case VdirProblem::Missing:
        // Only ENOENT means that nothing exists at the path. With another error, such as EACCES on
        // a parent folder, the calendar may well be there, so the line gives the system's reason
        // and does not claim it was not found.
        return check.error == ENOENT ? CalendarMissingLine(path, japanese)
                                     : WriteFailureLine(path, reason, japanese);
    case VdirProblem::NotAFolder:
        return japanese ? QStringLiteral("tavrene: %1 は vdir フォルダではありません（.ics "
                                         "ファイル一つのカレンダーには書き込みません）")
                              .arg(path)
                        : QStringLiteral("tavrene: '%1' is not a vdir folder (a calendar that is "
                                         "one .ics file is not written to)")
                              .arg(path);
    case VdirProblem::Collection:
        return japanese ? QStringLiteral("tavrene: %1 は複数のカレンダーを含むフォルダです。"
                                         "そのうちの一つを指定してください")
                              .arg(path)
                        : QStringLiteral("tavrene: '%1' holds calendars, not events; give one of "
                                         "its calendar folders")
                              .arg(path);
    case VdirProblem::NotWritable:
        return japanese
                   ? QStringLiteral("tavrene: カレンダー %1 に書き込めません: %2").arg(path, reason)
                   : QStringLiteral("tavrene: cannot write to calendar '%1': %2").arg(path, reason);
    }
    return {};
}

// Takes no path, because it is for the case where no calendar was named and none of those in the
// settings will do. AddEventCalendarLine covers the problems of one particular path.
QString NoWritableCalendarLine(bool japanese) {
    return japanese ? QStringLiteral("tavrene: 予定を書き込めるカレンダーがありません。設定の"
                                     "表示するカレンダーに書き込める vdir フォルダがないため、"
                                     "--calendar で指定してください")
                    : QStringLiteral("tavrene: no calendar to add the event to: the settings show "
                                     "no vdir folder this user can write; give one with "
                                     "--calendar");
}

} // namespace tavrene
