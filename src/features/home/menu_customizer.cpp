#include "features/home/menu_customizer.h"

#include "core/navigation/nav_catalogue.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/home/nav_icon_painter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

const QStringList& customizableSidebarKeys()
{
    static const QStringList keys { QStringLiteral("dashboard"), QStringLiteral("relatorios"),
        QStringLiteral("pacientes"), QStringLiteral("agenda"), QStringLiteral("crm"), QStringLiteral("tarefas"),
        QStringLiteral("whatsapp"), QStringLiteral("automacoes"), QStringLiteral("financeiro"),
        QStringLiteral("fiscal"), QStringLiteral("indicacoes"), QStringLiteral("estoque"), QStringLiteral("documentos"),
        QStringLiteral("assinaturas"), QStringLiteral("ponto"), QStringLiteral("meu-perfil"), QStringLiteral("roadmap"),
        QStringLiteral("configuracoes") };
    return keys;
}

QList<AppNavItem> menuCustomizerCandidates(const QList<AppNavItem>& visible)
{
    QList<AppNavItem> candidates;
    for (const AppNavItem& item : visible) {
        if (customizableSidebarKeys().contains(sidebarKeyOf(item)))
            candidates.append(item);
    }
    return candidates;
}

void showMenuCustomizer(QWidget* context, const QList<AppNavItem>& visible)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("menuCustomizer"));
    dialog->setWindowTitle(QStringLiteral("Personalizar menu"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Personalizar menu"), dialog);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);
    for (const AppNavItem& item : menuCustomizerCandidates(visible))
        column->addWidget(new QLabel(item.label, dialog));
    auto* close = new QPushButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    runAppDialog(dialog, QStringLiteral("menu_customizer"));
}

} // namespace oravela
