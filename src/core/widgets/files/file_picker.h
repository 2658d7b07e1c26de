#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

struct FilePickOptions
{
    bool multiple = false;
    // Allowed extensions without the dot ("pdf", "png"); empty allows any file.
    QStringList extensions;
};

// A file the user chose, read into memory (named apart from the upload part of core/api).
struct ChosenFile
{
    QString name;
    QString path;
    QByteArray bytes;
};

// Where the user chooses files: the system's file dialog in the program, a fake in tests. Answers the
// chosen paths, or nullopt when the user cancelled.
class FilePicker
{
public:
    FilePicker() = default;
    virtual ~FilePicker() = default;
    FilePicker(const FilePicker&) = delete;
    FilePicker& operator=(const FilePicker&) = delete;

    virtual QCoro::Task<std::optional<QStringList>> choosePaths(QWidget* context, FilePickOptions options) = 0;
};

} // namespace oravela
