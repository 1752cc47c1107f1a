// SPDX-License-Identifier: MIT
#include "console_encoding.h"

#include "failure.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace shell_game {

namespace {

// Every letter that a Russian text may use; a codeset that holds these holds all of the program's texts.
constexpr std::string_view russian_letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

class IconvConversion final : public TextConversion {
public:
    // To the codeset from UTF-8; valid() tells whether iconv has that conversion. Memory running out is
    // std::bad_alloc, not a codeset that iconv lacks.
    explicit IconvConversion(const char* codeset) : descriptor_(iconv_open(codeset, "UTF-8"))
    {
        if (!valid() && errno == ENOMEM)
            fail_out_of_memory();
    }
    ~IconvConversion() override
    {
        if (valid())
            iconv_close(descriptor_);
    }
    IconvConversion(const IconvConversion&) = delete;
    IconvConversion& operator=(const IconvConversion&) = delete;

    [[nodiscard]] bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // A character that the codeset lacks and cannot transliterate comes out as '?', and so does a byte
    // that is not UTF-8, though the program's texts and quoted input hold none.
    [[nodiscard]] std::string convert(std::string_view text) const override
    {
        std::string converted;
        restart();
        while (!text.empty()) {
            char buffer[256];
            converted.append(convert_some(text, buffer));
        }
        return converted;
    }

    [[nodiscard]] std::string_view convert_into(std::string_view text,
                                                std::span<char> room) const noexcept override
    {
        restart();
        return convert_some(text, room);
    }

    // Whether text converts with nothing lost or transliterated.
    [[nodiscard]] bool holds(std::string_view text) const
    {
        restart();
        auto* source = const_cast<char*>(text.data());
        std::size_t source_left = text.size();
        std::string converted(text.size() * 4, '\0');
        char* put = converted.data();
        std::size_t put_left = converted.size();
        return iconv(descriptor_, &source, &source_left, &put, &put_left) == 0;
    }

private:
    void restart() const { iconv(descriptor_, nullptr, nullptr, nullptr, nullptr); }

    // Converts the start of text into room, as much as fits, and takes that much off text; gives the
    // bytes put.
    [[nodiscard]] std::string_view convert_some(std::string_view& text, std::span<char> room) const noexcept
    {
        auto* source = const_cast<char*>(text.data());
        std::size_t source_left = text.size();
        char* put = room.data();
        std::size_t put_left = room.size();
        while (source_left > 0 &&
               iconv(descriptor_, &source, &source_left, &put, &put_left) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG || put_left == 0)
                break;
            *put++ = '?';
            --put_left;
            ++source;
            --source_left;
        }
        text.remove_prefix(text.size() - source_left);
        return {room.data(), static_cast<std::size_t>(put - room.data())};
    }

    iconv_t descriptor_;
};

// The locale name that setlocale(LC_CTYPE, "") takes, from the same variables in the same order.
[[nodiscard]] std::string_view character_type_locale()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// Whether the codeset part of a locale name, "UTF-8" in "ru_RU.UTF-8@euro", is UTF-8 in any of the
// spellings that the C library folds together.
[[nodiscard]] bool names_utf8(std::string_view locale)
{
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    std::string folded;
    for (const char character : codeset) {
        if (character >= 'A' && character <= 'Z')
            folded += static_cast<char>(character - 'A' + 'a');
        else if ((character >= 'a' && character <= 'z') || (character >= '0' && character <= '9'))
            folded += character;
    }
    return folded == "utf8";
}

}  // namespace

std::unique_ptr<TextConversion> set_up_console()
{
    // A locale named for UTF-8 gives UTF-8 whether it is installed or not (without it the C locale
    // gives UTF-8 too), so setlocale is spared: for C.UTF-8, which the locale archive lacks, it would
    // read the whole alias file, a third of the start-up.
    if (names_utf8(character_type_locale()))
        return nullptr;

    // Only the character type is taken from the locale: it names the codeset, and the other categories
    // cost start-up time for nothing. The C library's messages, strerror's among them, stay ASCII, so
    // every report is UTF-8 before it is converted. A locale that is not installed leaves the C locale.
    // The C library tells memory running out from a locale that is not there only now and then; where
    // it does, memory has run out for the program too.
    errno = 0;
    if (std::setlocale(LC_CTYPE, "") == nullptr && errno == ENOMEM)
        fail_out_of_memory();
    const std::string codeset = nl_langinfo(CODESET);

    // A codeset that cannot hold the texts gets UTF-8. So does the C locale, whose ASCII ("ANSI_X3.4-1968")
    // holds no Cyrillic letter: nearly every terminal and container today is UTF-8, and modern language
    // runtimes make the same choice for that locale.
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968")
        return nullptr;
    const IconvConversion exact(codeset.c_str());
    if (!exact.valid() || !exact.holds(russian_letters))
        return nullptr;
    // Transliteration stands in for the few signs of a report, such as « and », that a codeset may lack.
    auto lenient = std::make_unique<IconvConversion>((codeset + "//TRANSLIT").c_str());
    if (!lenient->valid())
        return nullptr;
    return lenient;
}

}  // namespace shell_game
