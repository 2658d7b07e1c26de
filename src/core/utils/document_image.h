#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace oravela {

// A picture the user chose that cannot go into a document, with the text to show.
class DocumentImageError : public std::runtime_error
{
public:
    explicit DocumentImageError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& userMessage() const { return m_message; }

private:
    QString m_message;
};

inline constexpr qsizetype kDocumentImageMaxFileBytes = 5 * 1024 * 1024;
inline constexpr qsizetype kDocumentImageMaxPngBytes = 2 * 1024 * 1024;
inline constexpr int kDocumentImageMaxSide = 1200;

// The picture as "data:image/png;base64,…", scaled to fit 1200 × 1200 (never enlarged) and re-encoded, so
// a document holds only a bounded, plain PNG. Throws DocumentImageError for a file too large or a PNG too
// large, std::runtime_error for bytes that are no picture.
QString documentImageDataUri(const QByteArray& bytes);

} // namespace oravela
