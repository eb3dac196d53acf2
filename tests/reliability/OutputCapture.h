#pragma once

// Everything a test process prints while a capture lives: Qt's messages and the raw bytes
// written to file descriptor 2.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>
#include <unistd.h>

namespace r13::test {

// Records every qDebug/qWarning/qCritical text and passes it on to the previous handler.
class QtMessageCapture {
public:
    QtMessageCapture()
    {
        s_texts.clear();
        m_previous = qInstallMessageHandler(&QtMessageCapture::handle);
        s_previous = m_previous;
    }
    ~QtMessageCapture() { qInstallMessageHandler(m_previous); }
    QtMessageCapture(const QtMessageCapture &) = delete;
    QtMessageCapture &operator=(const QtMessageCapture &) = delete;

    static QStringList texts() { return s_texts; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        s_texts << text;
        if (s_previous)
            s_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_texts;
};

// Sends file descriptor 2 into a temporary file until stopped (or destroyed).
class StderrCapture {
public:
    StderrCapture()
    {
        if (!m_file.open())
            return;
        ::fflush(stderr);
        m_saved = ::dup(2);
        if (m_saved >= 0)
            ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { stop(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    bool isCapturing() const { return m_saved >= 0; }

    // Restores the real stderr and gives what was written meanwhile.
    QByteArray stop()
    {
        if (m_saved >= 0) {
            ::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            QFile written(m_file.fileName());
            if (written.open(QIODevice::ReadOnly))
                m_bytes = written.readAll();
        }
        return m_bytes;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QByteArray m_bytes;
};

} // namespace r13::test
