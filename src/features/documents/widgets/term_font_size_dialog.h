#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;

// "Tamanho da fonte" of a term editor: a preset chip, or a size typed in points. It answers the size as
// text, an empty text to remove the size, and nothing when called off.
class TermFontSizeDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("termFontSize");
    static constexpr int smallest = 6;
    static constexpr int largest = 96;

    TermFontSizeDialog(QWidget* context, const QString& current);

    static QCoro::Task<std::optional<QString>> pick(QWidget* context, QString current);
    // The message for a typed size, none when it can be applied (empty removes the size).
    static std::optional<QString> customSizeError(const QString& typed);

    QLineEdit* customField() const { return m_custom; }

private:
    void apply();

    QLineEdit* m_custom = nullptr;
    AppFieldFrame* m_customFrame = nullptr;
};

} // namespace oravela
