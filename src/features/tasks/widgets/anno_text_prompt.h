#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

// "Adicionar texto": one field ("Digite o texto"); "Adicionar" or Enter closes with what was typed.
class AnnoTextPrompt : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("anno_text_prompt");

    explicit AnnoTextPrompt(QWidget* context);

    QLineEdit* field() const { return m_field; }

    // The text typed; none when the prompt was cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context);

private:
    QLineEdit* m_field;
};

} // namespace oravela
