#include "core/widgets/foundation/clipboard.h"

#include "core/widgets/notices/app_notice.h"

#include <QClipboard>
#include <QGuiApplication>

namespace oravela {

bool copyToClipboard(const QString& text, QWidget* context)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard) {
        clipboard->setText(text);
        // The platform may refuse silently; reading back tells whether it took the text.
        if (clipboard->text() == text)
            return true;
    }
    AppNotice::errorOrOnMainWindow(
        context, QStringLiteral("Não foi possível copiar. Selecione o texto e copie à mão."));
    return false;
}

} // namespace oravela
