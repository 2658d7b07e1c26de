#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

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

    // Set once a send's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

    StarRatingRow* stars() const { return m_stars; }

private:
    void send();

    QJsonObject m_request;
    StarRatingRow* m_stars;
    QPlainTextEdit* m_comment;
    SaveAction* m_saveAction = nullptr;
};

// True once the rating was stored.
QCoro::Task<FormDialogEnd> showSorvenaRatingDialog(QWidget* context, QJsonObject request);

} // namespace oravela
