#pragma once

#include <QString>
#include <functional>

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

} // namespace r13::ui
