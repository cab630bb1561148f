#pragma once
// A process locale with a decimal comma for the tests that prove numbers ignore the desktop's
// locale. The build makes a German locale of its own (LOCPATH) where the machine has none.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

// Switches LC_ALL to a locale whose decimal point is a comma for the scope; Active() is false
// when none can be had (the test then skips).
class CommaLocale {
public:
    CommaLocale() : previous(std::setlocale(LC_ALL, nullptr))
    {
#ifdef PLOTANZA_TEST_LOCALES
        if (std::filesystem::exists(PLOTANZA_TEST_LOCALES))
            setenv("LOCPATH", PLOTANZA_TEST_LOCALES, 0);
#endif
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
                active = name;
                return;
            }
        }
        std::setlocale(LC_ALL, previous.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return !active.empty(); }
    const std::string& Name() const { return active; }

private:
    std::string previous;
    std::string active;
};
