#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QPlainTextEdit;

namespace oravela {

class SaveAction;
class StarRatingRow;

// The mark (5 unless changed) and an optional comment for the other clinic of a completed request, sent from
// the dialog: a refused rating leaves it open with the comment kept.
class SorvenaRatingDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("sorvena_rating");

    SorvenaRatingDialog(QWidget* context, QJsonObject request);

    StarRatingRow* stars() const { return m_stars; }

private:
    void send();

    QJsonObject m_request;
    StarRatingRow* m_stars;
    QPlainTextEdit* m_comment;
    SaveAction* m_saveAction = nullptr;
};

// True once the rating was stored.
QCoro::Task<bool> showSorvenaRatingDialog(QWidget* context, QJsonObject request);

} // namespace oravela
