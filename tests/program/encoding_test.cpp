// SPDX-License-Identifier: MIT
// The built program in consoles of other character encodings, set by the locale.

#include "locales.h"
#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iconv.h>
#include <iostream>
#include <langinfo.h>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace transcript;

struct Case {
    std::string locale;      // LC_ALL
    std::string codeset;     // what the program must write in
    bool generated = false;  // one of the folder's locales
    // "МЕНЮ" and the « of a report, as bytes of the codeset written out here, so that a conversion the
    // same as the program's own cannot hide a wrong byte.
    std::string menu = "\xd0\x9c\xd0\x95\xd0\x9d\xd0\xae";
    std::string quote = "\xc2\xab";

    friend void PrintTo(const Case& console, std::ostream* out)
    {
        *out << console.locale << " in " << console.codeset;
    }
};

// Why the console cannot be had here, or nothing. Under emulation the tests meet the cross environment's
// C library, which comes without iconv's modules: there only UTF-8 and ASCII convert. Elsewhere every
// console must be at hand, and none is skipped.
[[nodiscard]] std::string missing_here([[maybe_unused]] const Case& console)
{
#ifdef SHELL_GAME_EMULATOR
    if (console.generated) {
        const std::string charmap = console.locale.substr(console.locale.find('.') + 1);
        const iconv_t descriptor = iconv_open(charmap.c_str(), "UTF-8");
        if (descriptor == reinterpret_cast<iconv_t>(-1))
            return "the cross environment's C library has no iconv module for " + charmap;
        iconv_close(descriptor);
    }
#endif
    return {};
}

[[nodiscard]] Launch launch_in(const Case& console)
{
    Launch launch;
    launch.environment.push_back("LC_ALL=" + console.locale);
    if (console.generated)
        launch.environment.push_back("LOCPATH=" + locales().path_with(console.locale));
    return launch;
}

// The program's output and its report, both given here in UTF-8, in the console's codeset.
void expect_streams(const Outcome& outcome, const Case& console, const std::string& output,
                    const std::string& errors)
{
    EXPECT_EQ(outcome.output, converted(output, console.codeset));
    EXPECT_EQ(outcome.errors, converted(errors, console.codeset));
    EXPECT_EQ(outcome.status, 1);
}

class InConsole : public testing::TestWithParam<Case> {};

// A whole game with no shuffle, where the coin's box is where it was hidden; the guess 1 is right only
// when that is box 1. The next game starts, and then the input ends.
TEST_P(InConsole, WritesEveryTextInTheConsolesEncoding)
{
    const Case& console = GetParam();
    if (const std::string reason = missing_here(console); !reason.empty())
        GTEST_SKIP() << reason;
    const Outcome outcome = play("1\n\n0\n1\n\n", launch_in(console));
    const int namber = coin_box_in(outcome.output, converted(before_coin_box, console.codeset));
    ASSERT_NE(namber, 0) << outcome.output;
    const std::string expected = startup_screen + menu_prompt + game_opening(namber) + closed_boxes + question +
                                 (namber == 1 ? right_verdict : wrong_verdict) + rules + start_prompt;
    expect_streams(outcome, console, expected, report_line(input_ended));
    EXPECT_NE(outcome.output.find("\n\t" + console.menu + "\n"), std::string::npos);
}

// The report quotes the input: "три" typed in the console's own encoding is no UTF-8, so it is escaped,
// and signs such as « that the codeset lacks are transliterated.
TEST_P(InConsole, ReportsInTheConsolesEncoding)
{
    const Case& console = GetParam();
    if (const std::string reason = missing_here(console); !reason.empty())
        GTEST_SKIP() << reason;
    const std::string typed = converted("три", console.codeset);
    const Outcome outcome = play(typed + "\n", launch_in(console));
    std::string shown;
    for (const unsigned char byte : typed) {
        constexpr char hex[] = "0123456789abcdef";
        shown += byte < 0x80 || console.codeset == "UTF-8"
                     ? std::string(1, static_cast<char>(byte))
                     : std::string("\\x") + hex[byte >> 4] + hex[byte & 0xfu];
    }
    expect_streams(outcome, console, startup_screen + menu_prompt, report_line(not_a_number + "«" + shown + "»"));
    EXPECT_NE(outcome.errors.find(" " + console.quote + shown.substr(0, 1)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, InConsole,
    testing::Values(Case{"ru_RU.KOI8-R", "KOI8-R", true, "\xed\xe5\xee\xe0", "<<"},
                    Case{"ru_UA.KOI8-U", "KOI8-U", true, "\xed\xe5\xee\xe0", "<<"},
                    Case{"ru_RU.CP1251", "CP1251", true, "\xcc\xc5\xcd\xde", "\xab"},
                    Case{"ru_RU.IBM866", "IBM866", true, "\x8c\x85\x8d\x9e", "<<"},
                    Case{"ru_RU.ISO-8859-5", "ISO-8859-5", true, "\xbc\xb5\xbd\xce", "<<"},
                    // Latin-1 holds no Cyrillic letter, the C locale's ASCII neither: UTF-8 then.
                    Case{"en_US.ISO-8859-1", "UTF-8", true}, Case{"C", "UTF-8"}, Case{"POSIX", "UTF-8"},
                    Case{"C.UTF-8", "UTF-8"}, Case{"xx_NO.SUCH-LOCALE", "UTF-8"}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.locale;
        for (char& character : name)
            if (!std::isalnum(static_cast<unsigned char>(character)))
                character = '_';
        return name;
    });

// The codeset that the C library gives for the locale variables given, as the program's start-up asks
// it, with the test's own variables put back afterwards.
[[nodiscard]] std::string codeset_of(const std::vector<std::pair<const char*, const char*>>& variables)
{
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : variables) {
        const char* before = std::getenv(name);
        saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    return codeset;
}

// Which locale variable counts, and how its name is read: LC_ALL, then LC_CTYPE, then LANG, the first
// that is set and not empty; a name whose codeset says UTF-8 in any spelling is UTF-8 without being
// loaded, and every other name is loaded, one without a codeset too. In every row the program writes in
// the codeset that setlocale and nl_langinfo give, the C locale's ASCII taken as UTF-8.
TEST(Locale, FollowsTheCLibrarysChoiceOfCodeset)
{
    struct Row {
        const char* lc_all;  // nullptr: not set
        const char* lc_ctype;
        const char* lang;
        std::string codeset;
    };
    const Row rows[] = {
        {"ru_RU.KOI8-R", "C.UTF-8", "C.UTF-8", "KOI8-R"},
        {"", "ru_RU.KOI8-R", "C.UTF-8", "KOI8-R"},
        {nullptr, "ru_RU.KOI8-R", "ru_RU.UTF-8", "KOI8-R"},
        {nullptr, "", "ru_RU.CP1251", "CP1251"},
        {nullptr, nullptr, "ru_RU.CP1251", "CP1251"},
        {"C.UTF-8", "ru_RU.KOI8-R", "ru_RU.KOI8-R", "UTF-8"},
        {nullptr, "ru_RU.utf8", "ru_RU.KOI8-R", "UTF-8"},
        {"", "", "ru_RU.UTF8", "UTF-8"},
        // Named without a codeset, or with a modifier that only looks like one: glibc's ru_RU is ISO-8859-5.
        {"ru_RU", "C.UTF-8", "C.UTF-8", "ISO-8859-5"},
        {nullptr, "ru_RU@utf8", "C.UTF-8", "ISO-8859-5"},
        {"C", "ru_RU.KOI8-R", "ru_RU.KOI8-R", "UTF-8"},
        {"POSIX", nullptr, "ru_RU.KOI8-R", "UTF-8"},
        {"", "", "", "UTF-8"},
        {nullptr, nullptr, nullptr, "UTF-8"},
    };
    static_cast<void>(locales().path_with("ru_RU.KOI8-R"));
    static_cast<void>(locales().path_with("ru_RU.CP1251"));
    const std::string& folder = locales().path_with("ru_RU", "ISO-8859-5");
    for (const auto& [lc_all, lc_ctype, lang, codeset] : rows) {
        const auto shown = [](const char* value) { return value ? "\"" + std::string(value) + "\"" : "unset"; };
        SCOPED_TRACE("LC_ALL " + shown(lc_all) + ", LC_CTYPE " + shown(lc_ctype) + ", LANG " + shown(lang));
        if (const std::string reason = missing_here(Case{"xx." + codeset, codeset, codeset != "UTF-8"});
            !reason.empty()) {
            std::cout << "skipped: " << reason << "\n";
            continue;
        }
        const std::string given =
            codeset_of({{"LC_ALL", lc_all}, {"LC_CTYPE", lc_ctype}, {"LANG", lang}, {"LOCPATH", folder.c_str()}});
        EXPECT_EQ(given == "ANSI_X3.4-1968" ? "UTF-8" : given, codeset);
        Launch launch;
        launch.environment.push_back("LOCPATH=" + folder);
        for (const auto& [name, value] : {std::pair{"LC_ALL", lc_all}, {"LC_CTYPE", lc_ctype}, {"LANG", lang}})
            if (value != nullptr)
                launch.environment.push_back(std::string(name) + "=" + value);
        const Outcome outcome = play("2\n", launch);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.output, converted(startup_screen + menu_prompt, codeset));
    }
}

// A player at a KOI8-R terminal is shown the menu in KOI8-R before being asked.
TEST(InTerminal, ShowsTheMenuInTheTerminalsEncoding)
{
    if (const std::string reason = missing_terminal(); !reason.empty())
        GTEST_SKIP() << reason;
    const Case koi8_r{"ru_RU.KOI8-R", "KOI8-R", true};
    if (const std::string reason = missing_here(koi8_r); !reason.empty())
        GTEST_SKIP() << reason;
    if (const std::string reason = unsure_closed_stream(); !reason.empty())
        GTEST_SKIP() << reason;
    Launch launch = launch_in(koi8_r);
    launch.console = Launch::Console::terminal;
    Player player(launch);
    const std::string screen = converted(startup_screen + menu_prompt, "KOI8-R");
    ASSERT_TRUE(player.wait_for(screen));
    player.type_line("2");
    EXPECT_EQ(player.finish(), 0);
    EXPECT_EQ(player.output(), screen);
}

// The report of a bad number that is cut short after 40 signs, each of which KOI8-R lacks and
// transliterates to six bytes (⅒ to " 1/10 "): some 290 bytes in all, and every one of them comes.
TEST(Report, ConvertsALongReportWhole)
{
    const Case console{"ru_RU.KOI8-R", "KOI8-R", true};
    if (const std::string reason = missing_here(console); !reason.empty())
        GTEST_SKIP() << reason;
    std::string tenths;
    for (int k = 0; k < 50; ++k)
        tenths += "⅒";
    const Outcome outcome = play(tenths + "\n", launch_in(console));
    const std::string shown = tenths.substr(0, 40 * std::string("⅒").size());
    const std::string report = report_line(not_a_number + "«" + shown + "…»");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, converted(report, console.codeset, locales().load(console.locale)));
}

// The C library may give the reason of a read or write error in the locale's language, Russian here;
// in whichever language it comes, the report is in the console's encoding, never garbled.
TEST(Report, GivesTheReasonOfAStreamErrorInTheConsolesEncoding)
{
    struct Failing {
        Launch::Input input;
        Launch::Output output;
        int error;
        std::string what;
    };
    const Failing failings[] = {
        {Launch::Input::closed, Launch::Output::pipe, EBADF, "не удалось прочитать ввод"},
        {Launch::Input::pipe, Launch::Output::dev_full, ENOSPC, "не удалось вывести текст"},
    };
    const Case koi8_r{"ru_RU.KOI8-R", "KOI8-R", true};
    if (const std::string reason = missing_here(koi8_r); !reason.empty())
        GTEST_SKIP() << reason;
    // The test itself runs in the C locale, whose reasons are English; a LANGUAGE of the runner's would
    // give them in its language in every locale.
    unsetenv("LANGUAGE");
    const locale_t russian = locales().load("ru_RU.UTF-8");
    // Without the C library's Russian translations the test would show nothing.
    ASSERT_STRNE(std::strerror(ENOSPC), strerror_l(ENOSPC, russian));
    for (const Case& console : {koi8_r, Case{"ru_RU.UTF-8", "UTF-8", true}}) {
        for (const auto& [input, output, error, what] : failings) {
            SCOPED_TRACE(console.locale + ": " + what);
            Launch launch = launch_in(console);
            launch.input = input;
            launch.output = output;
            const Outcome outcome = play("2\n", launch);
            EXPECT_EQ(outcome.status, 1);
            std::vector<std::string> reports;
            for (const char* reason : {std::strerror(error), strerror_l(error, russian)}) {
                const std::string report = report_line(what + ": " + reason);
                reports.push_back(converted(report, console.codeset, locales().load(console.locale)));
            }
            EXPECT_NE(std::find(reports.begin(), reports.end(), outcome.errors), reports.end()) << outcome.errors;
        }
    }
}

}  // namespace
