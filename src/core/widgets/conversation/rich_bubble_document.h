#pragma once

#include <QTextDocument>

namespace oravela {

// The document a rich bubble is drawn from: it never fetches what its HTML names (pictures, style sheets),
// so a message cannot make the program load anything.
class RichBubbleDocument : public QTextDocument
{
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace oravela
