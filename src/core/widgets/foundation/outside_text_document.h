#pragma once

#include <QTextDocument>

namespace oravela {

// A document showing text from outside (a message, an assistant's answer, a stored record): it loads nothing
// its HTML names. Neither a picture nor a style sheet is read from a file, a share of another computer or the
// network; only pictures carried inline as data URIs (`isSafeImageSource`) are drawn, the others take no room.
class OutsideTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit OutsideTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace oravela
