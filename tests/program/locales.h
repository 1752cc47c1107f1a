// SPDX-License-Identifier: MIT
#pragma once

// Locales for the tests of the built program, and the program's texts as glibc's iconv converts them.

#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <map>
#include <stdexcept>
#include <string>

// A folder of locales made for the tests with localedef, which needs no root: glibc takes them through
// LOCPATH. Each is made when a test first asks for it.
class LocaleFolder {
public:
    LocaleFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "shell_game_locales.XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~LocaleFolder()
    {
        for (const auto& [name, locale] : loaded_)
            freelocale(locale);
        std::filesystem::remove_all(path_);
    }
    LocaleFolder(const LocaleFolder&) = delete;
    LocaleFolder& operator=(const LocaleFolder&) = delete;

    // The folder, holding the locale named such as "ru_RU.KOI8-R", in the charmap that its name gives or
    // in the one given, as glibc makes "ru_RU" in ISO-8859-5.
    [[nodiscard]] const std::string& path_with(const std::string& locale, const std::string& charmap = "")
    {
        if (!std::filesystem::exists(path_ + "/" + locale)) {
            const auto dot = locale.find('.');
            // In the byte order of the C library that reads them, which under emulation is not the one of
            // the host's localedef.
            const std::string byte_order =
                std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
            const std::string command = "localedef " + byte_order + " -i " + locale.substr(0, dot) + " -f " +
                                        (charmap.empty() ? locale.substr(dot + 1) : charmap) + " '" + path_ + "/" +
                                        locale + "'";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("could not make a locale: " + command);
        }
        return path_;
    }

    // One of the folder's locales for the test itself to use.
    [[nodiscard]] locale_t load(const std::string& locale)
    {
        if (const auto found = loaded_.find(locale); found != loaded_.end())
            return found->second;
        // Through setlocale and a copy, since newlocale does not free what it reads from LOCPATH; the
        // test's own locale and environment are left as they were.
        setenv("LOCPATH", path_with(locale).c_str(), 1);
        const bool set = std::setlocale(LC_ALL, locale.c_str()) != nullptr;
        const locale_t copy = set ? duplocale(LC_GLOBAL_LOCALE) : nullptr;
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        if (copy == nullptr)
            throw std::runtime_error("could not load the locale " + locale);
        return loaded_.emplace(locale, copy).first->second;
    }

private:
    std::string path_;
    std::map<std::string, locale_t> loaded_;
};

[[nodiscard]] inline LocaleFolder& locales()
{
    static LocaleFolder folder;
    return folder;
}

// text, which is UTF-8, in codeset, as glibc's iconv converts it; transliterated where codeset lacks a sign.
// glibc transliterates by the tables of the locale in use, so the conversion runs in the given one.
[[nodiscard]] inline std::string converted(const std::string& text, const std::string& codeset,
                                           locale_t in_locale = LC_GLOBAL_LOCALE)
{
    const locale_t before = uselocale(in_locale);
    const iconv_t descriptor = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
    if (descriptor == reinterpret_cast<iconv_t>(-1)) {
        uselocale(before);
        throw std::runtime_error("iconv does not know " + codeset);
    }
    std::string result(text.size() * 4, '\0');
    auto* source = const_cast<char*>(text.data());
    std::size_t source_left = text.size();
    char* put = result.data();
    std::size_t put_left = result.size();
    const bool whole = iconv(descriptor, &source, &source_left, &put, &put_left) != static_cast<std::size_t>(-1);
    iconv_close(descriptor);
    uselocale(before);
    if (!whole)
        throw std::runtime_error("iconv cannot convert the text to " + codeset);
    result.resize(result.size() - put_left);
    return result;
}
