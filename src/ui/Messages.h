#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace r13::ui {

enum class MessageKind { Information, Warning, Error };

// Receives every message instead of the message box; tests install one to answer OK.
using MessageHandler = std::function<void(MessageKind kind, const QString &text)>;

// Shows text in a modal message box with the kind's icon, a Portuguese caption and one OK
// button; returns when the user closes it (runs a nested event loop). With a handler
// installed, hands the message to it instead and shows nothing.
void showMessage(MessageKind kind, const QString &text);

// Installs handler (an empty one restores the message box) and returns the one it replaces.
MessageHandler setMessageHandler(MessageHandler handler);

// The caption of the message box for kind ("Informação", "Aviso", "Erro").
QString messageCaption(MessageKind kind);

// Asks text with Sim and Não, Não the default (Enter or Esc does not agree), in a modal box
// captioned "Confirmação" over `parent`, or where showMessage would put it when parent is null.
// Sim never opens under the pointer and takes no click or key in its first moment
// (QuestionPlacement): a click aimed at what stood there before answers nothing, or Não. True
// for Sim.
bool askYesNo(const QString &text, QWidget *parent = nullptr);

// The text as a question box shows it: a pronoun joined to its verb ("substituí-los") is never
// broken from it when the box wraps the line. Paths and names keep their hyphens as they are.
QString keepHyphenatedWords(const QString &text);

// The library's window the person worked in last (set when one of its windows becomes active):
// a message with no active window to sit over (the window manager has not handed the activation
// back yet after a dialog closed) opens over it instead of the screen's corner.
void rememberActiveWindow(QWidget *window);

} // namespace r13::ui
