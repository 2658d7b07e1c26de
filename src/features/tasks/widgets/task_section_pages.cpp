/*
 * Stacks four widgets in one layout and shows one of them at a time. The constructor builds the
 * loading, empty and failure parts around the caller's content and starts with loading. From then
 * on showPage is the one place that changes which is visible, and the retry button only emits a
 * signal, so the owner must start the new load and switch the page itself.
 */
#include "features/tasks/widgets/task_section_pages.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* taskSectionCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup in the caller's wording.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setWordWrap(true);
    return label;
}

} // namespace

TaskSectionPages::TaskSectionPages(
    const QString& emptyText, const QString& failureText, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_loading(new QWidget(this))
    , m_empty(taskSectionCaption(emptyText, this))
    , m_failed(new QWidget(this))
    , m_content(content)
{
    auto* pages = new QVBoxLayout(this);
    pages->setContentsMargins(0, 0, 0, 0);
    auto* loadingRow = new QHBoxLayout(m_loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(new BusySpinner(18, currentAccent().primary, m_loading));
    loadingRow->addStretch(1);
    pages->addWidget(m_loading);
    m_empty->setObjectName(QStringLiteral("taskSectionEmpty"));
    pages->addWidget(m_empty);
    auto* failedRow = new QHBoxLayout(m_failed);
    failedRow->setContentsMargins(0, 0, 0, 0);
    QLabel* failure = taskSectionCaption(failureText, m_failed);
    failure->setObjectName(QStringLiteral("taskSectionFailure"));
    failedRow->addWidget(failure, 1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_failed);
    connect(retry, &QPushButton::clicked, this, &TaskSectionPages::retryRequested);
    failedRow->addWidget(retry);
    pages->addWidget(m_failed);
    // Content is dereferenced here and in showPage, so it must not be null. Reparenting also ties
    // its lifetime to this widget.
    content->setParent(this);
    pages->addWidget(content);
    // Called last, since it sets the visibility of all four parts.
    showPage(Shown::loading);
}

// The four comparisons exclude one another, so exactly one part is left unhidden. Calling it again
// with the same value changes nothing.
void TaskSectionPages::showPage(Shown shown)
{
    m_shown = shown;
    m_loading->setVisible(shown == Shown::loading);
    m_empty->setVisible(shown == Shown::empty);
    m_failed->setVisible(shown == Shown::failed);
    m_content->setVisible(shown == Shown::content);
}

QWidget* taskSectionHeader(const QString& icon, const QString& title, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The icon is drawn once into a pixmap with the ink colour current at this moment.
    auto* mark = new QLabel(header);
    mark->setPixmap(iconPixmap(icon, appColors().inkMuted, 18));
    row->addWidget(mark);
    auto* text = new QLabel(title, header);
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    row->addWidget(text);
    row->addStretch(1);
    return header;
}

} // namespace oravela

#include "moc_task_section_pages.cpp"
