/* R13 - Mapeamento de Quartos Desossados: the report library's interface for hosts.
 *
 * Call order: load the library; DBSyncXE; SetEmpresa whenever the host's company changes;
 * Ex_F_RMapeamentoDesossaV6 as often as the user asks for the report; LibExit once; unload.
 * Every function runs on the host's user-interface thread and never lets a C++ error escape:
 * it returns 0 when done and non-zero when it failed, and R13LastError then tells why.
 *
 * A host that declares the four functions without a result still learns of a failure: on
 * Windows the library shows the error in its own message box and then raises the structured
 * exception 0xE0523133 (continuable; its one argument is the address of the message in the
 * system's 8-bit encoding), which the host's default handler reports. The environment
 * variable R13_FALHAS chooses otherwise: "caixa+excecao" (the Windows default), "caixa",
 * "excecao" or "resultado" (results only, the default elsewhere). R13RenderPdf only ever
 * returns its result.
 *
 * Nothing starts while the system loads the library: the first call starts it (with the host's
 * QApplication when the host has one, else one of its own) and LibExit stops it, windows and
 * all. A host that unloads the library without LibExit leaves it loaded.
 */
#ifndef R13_H
#define R13_H

#if defined(_WIN32) && !defined(_WIN64)
#define R13_CALL __stdcall
#else
#define R13_CALL
#endif

/* On Windows the library's .def file alone names the exports: plain names, also for the 32-bit
 * stdcall functions, whose dllexport would add a decorated twin (DBSyncXE@12) to the table.
 * Hosts load the library by name, and in-process tests link the exports' objects, so nothing
 * imports them either. */
#if defined(_WIN32)
#define R13_API
#elif defined(__GNUC__)
#define R13_API __attribute__((visibility("default")))
#else
#define R13_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Connects to the database and sets up the session (role, national-language settings, the
 * company of DEFAULT COMPANY). `first` and `second` are ignored. `connectionText` is a
 * zero-terminated text in the system's 8-bit encoding, NAME=VALUE lines ended by CR LF, CR
 * or LF; names SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY, compared without regard
 * to case, nothing trimmed. A second call reconnects with the new text. */
R13_API int R13_CALL DBSyncXE(void *first, void *second, const char *connectionText);

/* Selects the session's current company. */
R13_API int R13_CALL SetEmpresa(double codigo);

/* Creates and shows a new report window. `first` is ignored. With `modal` non-zero the call
 * returns when the user closes the window; when the server's clock is more than 3 hours
 * away from this computer's, it warns the user, shows no window and still returns 0.
 * Otherwise the window stays open beside the host's and the call returns at once. */
R13_API int R13_CALL Ex_F_RMapeamentoDesossaV6(void *first, unsigned char modal);

/* Releases everything the library holds (its windows, the shared search dialogs, the session
 * and its connections, its own QApplication); call it once before unloading. Further calls do
 * nothing; other calls after it fail. */
R13_API int R13_CALL LibExit(void);

/* Batch output: fills a report window (never shown) with the defaults a fresh window has and
 * then the filter options in `options` (NAME=VALUE or NAME lines: linha, abate, sem-abate,
 * desossa, ops, familia, habilitacao, sem-sequestro, sem-peso, sem-horario, sem-legenda), and
 * writes the report to the PDF file `outPath`, whole or not at all. Both texts are zero-terminated
 * in the system's 8-bit encoding; `options` may be null. A message the window would show (unknown
 * family or qualification, reversed period) makes the call fail with that message. */
R13_API int R13_CALL R13RenderPdf(const char *options, const char *outPath);

/* Why the last call failed, in the system's 8-bit encoding; an empty text after a call
 * that succeeded. Valid until the next call of any of these functions; never null. */
R13_API const char *R13_CALL R13LastError(void);

#ifdef __cplusplus
}
#endif

#endif /* R13_H */
