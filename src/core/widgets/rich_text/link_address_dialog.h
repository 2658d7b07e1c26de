#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

// Asks the address of a link; an empty address removes the link.
class LinkAddressDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the address text.
    static inline const QString dialogKey = QStringLiteral("rich_text_link");

    LinkAddressDialog(QWidget* context, const QString& current);
    QLineEdit* addressEdit() const { return m_address; }

private:
    QLineEdit* m_address;
};

QCoro::Task<std::optional<QString>> showLinkAddressDialog(QWidget* context, QString current);

} // namespace oravela
