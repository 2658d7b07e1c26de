#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// "Link de avaliação no Google": edits the clinic's review link and writes it into the "avaliacao" flow's
// configuration itself, so a refused write leaves the dialog open with the typed text. Closes with the saved
// link (trimmed, possibly empty); a link left as it was closes without a write.
class ReviewLinkDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the saved link.
    static inline const QString dialogKey = QStringLiteral("review_link");

    ReviewLinkDialog(QWidget* context, QString currentLink);

    QLineEdit* linkField() const { return m_link; }
    AppFieldFrame* linkFrame() const { return m_frame; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    QString m_current;
    QLineEdit* m_link;
    AppFieldFrame* m_frame;
    SaveAction* m_save;
};

// How the dialog ended: saved with the link (trimmed, possibly empty); left when closed without saving or
// with the link unchanged; unconfirmed when left after a write whose answer was lost (the link may be stored).
struct ReviewLinkEnd
{
    FormDialogEnd end = FormDialogEnd::left;
    QString link;

    bool operator==(const ReviewLinkEnd&) const = default;
};

QCoro::Task<ReviewLinkEnd> showReviewLinkDialog(QWidget* context, QString currentLink);

} // namespace oravela
