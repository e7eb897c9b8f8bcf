#pragma once

#include "support/Sanitizers.h"

#include <array>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#if LUMENO_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

// A line a long randomised test keeps up to date ("seed 12, event 345: tap ..."), printed should
// the process die on a fatal signal or hang: either ends it before any failure report could say
// where it was. While a note is armed, a fatal signal prints the line and then takes its former
// course (the sanitizer's report, or the default end): the faulting instruction runs again, or
// abort() raises the signal again, into the handler that was there before. AddressSanitizer
// ending the process on a finding of its own prints the line too; UndefinedBehaviorSanitizer's
// report has no such hook, and the seed printed first and a traced replay find the event. A
// watchdog alarm, restarted with every step, turns a step that never ends into that end too.
class CrashNote {
public:
    explicit CrashNote(unsigned watchdogSeconds) : watchdogSeconds_(watchdogSeconds) {
        struct sigaction note {};
        note.sa_handler = printAndStepAside;
        sigemptyset(&note.sa_mask);
        for (std::size_t i = 0; i < SIGNALS.size(); ++i)
            ::sigaction(SIGNALS[i], &note, &former()[i]);
#if LUMENO_SANITIZED
        __sanitizer_set_death_callback(printAtSanitizerEnd);
#endif
    }
    ~CrashNote() {
        ::alarm(0);
#if LUMENO_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#endif
        for (std::size_t i = 0; i < SIGNALS.size(); ++i)
            ::sigaction(SIGNALS[i], &former()[i], nullptr);
        line()[0] = '\0';
    }
    CrashNote(const CrashNote&) = delete;
    CrashNote& operator=(const CrashNote&) = delete;

    // Replaces the line (printf-style) and restarts the watchdog.
    void set(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        std::va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line().data(), line().size() - 1, format, arguments);
        va_end(arguments);
        std::strncat(line().data(), "\n", line().size() - std::strlen(line().data()) - 1);
        ::alarm(watchdogSeconds_);
    }

private:
    static constexpr std::array<int, 6> SIGNALS{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM};

    static std::array<char, 512>& line() {
        static std::array<char, 512> text{};
        return text;
    }
    static std::array<struct sigaction, SIGNALS.size()>& former() {
        static std::array<struct sigaction, SIGNALS.size()> actions{};
        return actions;
    }

    // Only async-signal-safe calls, here and below; once, as a sanitizer's end may come as an
    // abort() as well.
    static void print(const char* prefix) {
        static volatile std::sig_atomic_t printed = 0;
        if (printed)
            return;
        printed = 1;
        ::write(STDERR_FILENO, prefix, std::strlen(prefix));
        ::write(STDERR_FILENO, line().data(), std::strlen(line().data()));
    }
    static void printAtSanitizerEnd() {
        print("ended by the sanitizer: ");
    }

    static void printAndStepAside(int signal) {
        print(signal == SIGALRM ? "hung: " : "crashed: ");
        for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
            if (SIGNALS[i] == signal)
                ::sigaction(signal, &former()[i], nullptr);
        }
        // A fault comes back by itself; the alarm has to be sent again to end the process.
        if (signal == SIGALRM)
            ::raise(signal);
    }

    unsigned watchdogSeconds_;
};
