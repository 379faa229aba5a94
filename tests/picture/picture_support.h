#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The text of a PDF file as pdftotext (Debian's poppler-utils) reads it, its lines as laid out,
// and its number of pages (pdftotext ends each page with a form feed); pages is -1 when
// pdftotext is missing or fails.
struct PdfText {
    QString text;
    int pages = -1;
};

inline bool hasPdftotext() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline PdfText pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    PdfText pdf;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return pdf;
    pdf.text = QString::fromUtf8(process.readAllStandardOutput());
    pdf.pages = int(pdf.text.count(u'\f'));
    return pdf;
}
