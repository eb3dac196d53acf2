// Qt writes this program's text in the system's ANSI code page (Windows-1252 for Portuguese),
// while a console window shows its own OEM code page (850) by default: "Não" came out as "NÒo".
// The console is told, before main() prints anything, to show the code page Qt writes; the
// console's own setting is put back at exit, since the console outlives this program.
#ifdef _WIN32
#include <windows.h>

namespace {

class ConsoleCodePage {
public:
    ConsoleCodePage() : m_original(GetConsoleOutputCP())
    {
        if (m_original != 0)
            SetConsoleOutputCP(GetACP());
    }
    ~ConsoleCodePage()
    {
        if (m_original != 0)
            SetConsoleOutputCP(m_original);
    }
    ConsoleCodePage(const ConsoleCodePage &) = delete;
    ConsoleCodePage &operator=(const ConsoleCodePage &) = delete;

private:
    UINT m_original; // 0 without a console (output to a file or a pipe): nothing to change
};

const ConsoleCodePage consoleCodePage;

} // namespace
#endif
