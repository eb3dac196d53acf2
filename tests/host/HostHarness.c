/* A host as the plant's: plain C, the four exports declared by the host itself (stdcall, no
 * result), the library loaded with LoadLibrary and released with FreeLibrary.
 *
 *   r13_hostharness DLL DATABASE CYCLES
 *
 * DATABASE is a demo plant made by `r13-host demo-db` (user DEMO, password demo; the role
 * password comes from R13_ROLE_PASSWORD). First the failures a result-less host must still
 * see: each must raise the library's structured exception carrying the database's message,
 * after the library's own message box. Then CYCLES times: load, connect, select the company,
 * a modeless report (closed by the user), a modal report (closed by a timer), LibExit, unload;
 * the library must be gone after each unload. Memory is reported after the first and the last
 * cycle. Exit status 0 when everything held.
 */
// clang-format off
#include <windows.h> /* before psapi.h, which needs its types */
#include <psapi.h>
// clang-format on
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define FAILURE_EXCEPTION 0xE0523133UL
#define REPORT_TITLE "R13 - Mapeamento de Quartos Desossados"
#define ERROR_BOX_TITLE "Erro"

typedef void(__stdcall *DBSyncXEProc)(void *, void *, const char *);
typedef void(__stdcall *SetEmpresaProc)(double);
typedef void(__stdcall *ReportProc)(void *, unsigned char);
typedef void(__stdcall *LibExitProc)(void);

struct Exports {
    HMODULE module;
    DBSyncXEProc DBSyncXE;
    SetEmpresaProc SetEmpresa;
    ReportProc Ex_F_RMapeamentoDesossaV6;
    LibExitProc LibExit;
};

static const char *g_library;
static int g_problems;

/* What the host's handler saw. */
static int g_exceptions;
static char g_exceptionText[2048];

/* What the timer found on screen. */
static int g_boxesClosed;
static int g_reportsClosed;
static int g_closeReports;

static void problem(const char *what, const char *detail)
{
    ++g_problems;
    printf("FALHA: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    fflush(stdout);
}

/* The host's default handler: reports the failure and lets the call return. */
static LONG CALLBACK onException(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    if (record->ExceptionCode != FAILURE_EXCEPTION)
        return EXCEPTION_CONTINUE_SEARCH;
    ++g_exceptions;
    g_exceptionText[0] = '\0';
    if (record->NumberParameters >= 1 && record->ExceptionInformation[0]) {
        strncpy(g_exceptionText, (const char *)record->ExceptionInformation[0], sizeof g_exceptionText - 1);
        g_exceptionText[sizeof g_exceptionText - 1] = '\0';
    }
    return EXCEPTION_CONTINUE_EXECUTION;
}

/* A person at the screen: closes the library's message boxes, and its report windows when told. */
static BOOL CALLBACK closeWindow(HWND window, LPARAM unused)
{
    char title[256];
    (void)unused;
    if (!IsWindowVisible(window) || GetWindowTextA(window, title, sizeof title) <= 0)
        return TRUE;
    if (strcmp(title, ERROR_BOX_TITLE) == 0) {
        ++g_boxesClosed;
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else if (g_closeReports && strcmp(title, REPORT_TITLE) == 0) {
        ++g_reportsClosed;
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

static void CALLBACK onTimer(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    (void)window;
    (void)message;
    (void)id;
    (void)time;
    EnumThreadWindows(GetCurrentThreadId(), closeWindow, 0);
}

/* The host's own message loop, for a while. */
static void pumpMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

static BOOL CALLBACK findReportWindow(HWND window, LPARAM found)
{
    char title[256];
    if (IsWindowVisible(window) && GetWindowTextA(window, title, sizeof title) > 0 &&
        strcmp(title, REPORT_TITLE) == 0) {
        *(int *)found = 1;
        return FALSE;
    }
    return TRUE;
}

static int reportWindowShown(void)
{
    int found = 0;
    EnumThreadWindows(GetCurrentThreadId(), findReportWindow, (LPARAM)&found);
    return found;
}

/* The host's loop runs until the modeless window is shown (or gone): a loaded machine may take a
 * while. */
static void waitForReportWindow(int shown, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (reportWindowShown() != shown && GetTickCount() - start < milliseconds)
        pumpMessages(50);
}

static int load(struct Exports *exports)
{
    memset(exports, 0, sizeof *exports);
    exports->module = LoadLibraryA(g_library);
    if (!exports->module) {
        char detail[64];
        snprintf(detail, sizeof detail, "LoadLibrary, erro %lu", GetLastError());
        problem(g_library, detail);
        return 0;
    }
    exports->DBSyncXE = (DBSyncXEProc)(void (*)(void))GetProcAddress(exports->module, "DBSyncXE");
    exports->SetEmpresa = (SetEmpresaProc)(void (*)(void))GetProcAddress(exports->module, "SetEmpresa");
    exports->Ex_F_RMapeamentoDesossaV6 =
        (ReportProc)(void (*)(void))GetProcAddress(exports->module, "Ex_F_RMapeamentoDesossaV6");
    exports->LibExit = (LibExitProc)(void (*)(void))GetProcAddress(exports->module, "LibExit");
    if (!exports->DBSyncXE || !exports->SetEmpresa || !exports->Ex_F_RMapeamentoDesossaV6 ||
        !exports->LibExit) {
        problem("a biblioteca não exporta as quatro funções", NULL);
        return 0;
    }
    return 1;
}

static void unload(struct Exports *exports)
{
    const char *name = strrchr(g_library, '\\') ? strrchr(g_library, '\\') + 1 : g_library;
    if (strrchr(name, '/'))
        name = strrchr(name, '/') + 1;
    FreeLibrary(exports->module);
    memset(exports, 0, sizeof *exports);
    if (GetModuleHandleA(name))
        problem("a biblioteca continuou carregada depois de FreeLibrary", name);
}

static void connectionText(char *text, size_t size, const char *database, const char *password)
{
    snprintf(text, size, "SERVER NAME=sqlite:%s\r\nUSER NAME=DEMO\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n",
             database, password);
}

/* One failing call: the box first, then the exception with `expected` (ASCII: the message is in
 * the system code page) in its message. */
static void expectFailure(const char *what, const char *expected,
                          void (*call)(struct Exports *, const char *), struct Exports *exports,
                          const char *argument)
{
    g_exceptions = 0;
    g_boxesClosed = 0;
    g_exceptionText[0] = '\0';
    call(exports, argument);
    printf("%s: exceção %d, caixa %d, mensagem \"%s\"\n", what, g_exceptions, g_boxesClosed, g_exceptionText);
    if (g_exceptions != 1)
        problem(what, "o hospedeiro não recebeu a exceção");
    else if (!strstr(g_exceptionText, expected))
        problem(what, "a exceção não traz a mensagem do banco");
    if (g_boxesClosed != 1)
        problem(what, "a caixa de mensagem não apareceu");
}

static void connectWith(struct Exports *exports, const char *text)
{
    exports->DBSyncXE(NULL, NULL, text);
}

static void selectCompanyOne(struct Exports *exports, const char *unused)
{
    (void)unused;
    exports->SetEmpresa(1.0);
}

static void modalReport(struct Exports *exports, const char *unused)
{
    (void)unused;
    exports->Ex_F_RMapeamentoDesossaV6(NULL, 1);
}

static void failures(const char *database)
{
    struct Exports exports;
    char text[2048];
    char rolePassword[256];
    const DWORD kept = GetEnvironmentVariableA("R13_ROLE_PASSWORD", rolePassword, sizeof rolePassword);

    _putenv("R13_FALHAS="); /* the library's default: box, then exception */
    if (!load(&exports))
        return;
    expectFailure("SetEmpresa sem conexão", "aberta", selectCompanyOne, &exports, NULL);
    expectFailure("relatório modal sem conexão", "aberta", modalReport, &exports, NULL);
    connectionText(text, sizeof text, database, "errada");
    expectFailure("senha errada", "ORA-01017", connectWith, &exports, text);
    _putenv("R13_ROLE_PASSWORD=papel-errado");
    connectionText(text, sizeof text, database, "demo");
    expectFailure("senha do papel errada", "ORA-01979", connectWith, &exports, text);
    if (kept > 0 && kept < sizeof rolePassword) {
        char setting[300];
        snprintf(setting, sizeof setting, "R13_ROLE_PASSWORD=%s", rolePassword);
        _putenv(setting);
    }
    /* The library is still usable after every failure. */
    g_exceptions = 0;
    exports.DBSyncXE(NULL, NULL, text);
    if (g_exceptions != 0)
        problem("conexão depois das falhas", g_exceptionText);
    exports.LibExit();
    unload(&exports);
}

static SIZE_T privateBytes(void)
{
    PROCESS_MEMORY_COUNTERS_EX counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS *)&counters, sizeof counters);
    /* wine leaves PrivateUsage at zero; the commit charge is the same figure there. */
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

static int cycle(const char *database)
{
    struct Exports exports;
    char text[2048];
    const int problemsBefore = g_problems;
    g_exceptions = 0;
    if (!load(&exports))
        return 0;
    connectionText(text, sizeof text, database, "demo");
    exports.DBSyncXE(NULL, NULL, text);
    exports.SetEmpresa(1.0);

    /* Modeless: the call returns at once and the window lives in the host's loop until the
     * user closes it. */
    g_reportsClosed = 0;
    exports.Ex_F_RMapeamentoDesossaV6(NULL, 0);
    waitForReportWindow(1, 10000);
    g_closeReports = 1;
    onTimer(NULL, 0, 0, 0);
    waitForReportWindow(0, 10000);
    g_closeReports = 0;
    if (g_reportsClosed < 1)
        problem("relatório não modal", "a janela não apareceu");
    else if (reportWindowShown())
        problem("relatório não modal", "a janela não fechou");

    /* Modal: returns when the timer closes the window. */
    g_reportsClosed = 0;
    g_closeReports = 1;
    exports.Ex_F_RMapeamentoDesossaV6(NULL, 1);
    g_closeReports = 0;
    if (g_reportsClosed < 1)
        problem("relatório modal", "a janela não apareceu");

    exports.LibExit();
    unload(&exports);
    if (g_exceptions != 0)
        problem("ciclo", g_exceptionText);
    return g_problems == problemsBefore;
}

int main(int argc, char **argv)
{
    const char *database;
    int cycles, done = 0, i;
    SIZE_T early = 0, last = 0;
    UINT_PTR timer;

    if (argc != 4) {
        fprintf(stderr, "uso: r13_hostharness BIBLIOTECA BANCO CICLOS\n");
        return 2;
    }
    g_library = argv[1];
    database = argv[2];
    cycles = atoi(argv[3]);
    setvbuf(stdout, NULL, _IONBF, 0);

    AddVectoredExceptionHandler(1, onException);
    timer = SetTimer(NULL, 0, 250, onTimer);

    failures(database);
    for (i = 0; i < cycles; ++i) {
        done += cycle(database);
        if (i == 0)
            printf("memória após o 1º ciclo: %.1f MiB\n", privateBytes() / 1048576.0);
        if (i == 4)
            early = privateBytes();
    }
    last = privateBytes();
    printf("memória após o %dº ciclo: %.1f MiB\n", cycles, last / 1048576.0);
    printf("ciclos completos: %d de %d\n", done, cycles);
    /* Flat: what the cycles after warm-up leave behind stays small. */
    if (cycles > 5 && last > early + 16u * 1048576u)
        problem("a memória cresce de ciclo em ciclo", NULL);
    KillTimer(NULL, timer);
    if (g_problems)
        printf("%d falha(s)\n", g_problems);
    else
        printf("tudo certo\n");
    return g_problems ? 1 : 0;
}
