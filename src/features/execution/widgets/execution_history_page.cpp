#include "features/execution/widgets/execution_history_page.h"

#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_notes_tab.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

QWidget* buildExecutionHistoryPage(const JsonList& history, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    if (history.isEmpty())
        layout->addWidget(executionLabel(
            QStringLiteral("Nenhuma execução anterior deste paciente."), QStringLiteral("muted"), content));
    for (const QJsonObject& entry : history) {
        auto* card = new QFrame(content);
        card->setProperty("appCard", true);
        auto* lines = new QVBoxLayout(card);
        QStringList header { executionShortDate(entry.value(u"date")), readText(entry, u"procedure_name").trimmed() };
        header.removeAll(QString());
        lines->addWidget(executionLabel(header.join(QStringLiteral(" · ")), QStringLiteral("subtitle"), card));
        for (const auto& [key, title] : { std::pair(u"triage", QStringLiteral("Triagem: ")),
                 std::pair(u"evolution", QStringLiteral("Evolução: ")) })
            if (const QString note = readText(entry, key).trimmed(); !note.isEmpty())
                lines->addWidget(executionLabel(title + note, QString(), card));
        layout->addWidget(card);
    }
    layout->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

} // namespace oravela
