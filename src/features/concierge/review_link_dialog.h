#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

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

private:
    void save();

    QString m_current;
    QLineEdit* m_link;
    AppFieldFrame* m_frame;
    SaveAction* m_save;
};

// The saved link, or nullopt when the dialog was closed without saving or the link was left unchanged.
QCoro::Task<std::optional<QString>> showReviewLinkDialog(QWidget* context, QString currentLink);

} // namespace oravela
