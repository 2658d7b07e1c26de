/*
 * Edits one text of the shared ExecutionForm, chosen by a member pointer in ExecutionNoteKind, so
 * the same class serves different notes. Typing, templates and repeated history all pass through
 * the editor, whose textChanged writes the form and emits edited(). showText() goes the other way,
 * from form to editor, with that signal blocked. Templates can be replaced later, but the history
 * is read once, during construction, so the composition must already be in the form by then.
 */
#include "features/execution/widgets/execution_notes_tab.h"

#include "core/rich_text/rich_preview_text.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/execution/widgets/execution_label.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

// Blank incoming text returns the current note untouched, its outer spaces included. Otherwise
// both sides are trimmed before joining: " a " and "b" give "a", a blank line, then "b". An empty
// note takes the incoming text without a leading gap.
QString appendedNote(const QString& current, const QString& incoming)
{
    const QString text = incoming.trimmed();
    if (text.isEmpty())
        return current;
    return current.trimmed().isEmpty() ? text : current.trimmed() + QStringLiteral("\n\n") + text;
}

// Names are compared without regard to case or outer spaces, so "Limpeza " matches "limpeza". With
// no procedure name nothing can match, not even entries that lack a name, and the whole list lands
// in the second part.
std::pair<JsonList, JsonList> splitHistoryBySameService(const JsonList& entries, const QString& procedureName)
{
    const QString procedure = procedureName.trimmed().toLower();
    JsonList same;
    JsonList others;
    for (const QJsonObject& entry : entries) {
        if (!procedure.isEmpty() && readText(entry, u"procedure_name").trimmed().toLower() == procedure)
            same.append(entry);
        else
            others.append(entry);
    }
    return { same, others };
}

// Null or missing gives an empty string, which the history header leaves out. 5 March 2024 reads
// "05/03/24", and a value that doesn't parse as a date is shown as its own text.
QString executionShortDate(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (const std::optional<QDate> day = parseServiceDate(value))
        return day->toString(QStringLiteral("dd/MM/yy"));
    return value.toVariant().toString();
}

ExecutionNotesTab::ExecutionNotesTab(ExecutionForm& form, ExecutionNoteKind kind, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_kind(std::move(kind))
    , m_templates(new QWidget)
    , m_editor(new QPlainTextEdit)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    // The templates, and at the row's end the copy to the visit's other services.
    auto* top = new QHBoxLayout;
    m_templates->setParent(content);
    auto* templatesLayout = new QVBoxLayout(m_templates);
    templatesLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_templates, 1);
    // Needs the layout created just above, because buildTemplates() works through
    // m_templates->layout().
    buildTemplates();
    m_copy = makeTextButton(QStringLiteral("Copiar para os outros"), content);
    m_copy->setObjectName(QStringLiteral("executionNoteCopy"));
    m_copy->setIcon(themedIcon(u"content_copy", currentAccent().primary));
    // Stays hidden until offerCopy() is called.
    m_copy->setVisible(false);
    connect(m_copy, &QPushButton::clicked, this, [this] { emit copyRequested(m_editor->toPlainText()); });
    top->addWidget(m_copy, 0, Qt::AlignTop);
    layout->addLayout(top);
    m_editor->setParent(content);
    m_editor->setPlaceholderText(m_kind.hint);
    m_editor->setTabChangesFocus(true);
    // The field grows with its text inside the page's scroll rather than scrolling on its own.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_editor);
    // Null when no earlier visit has this note, and the page then has no history section.
    if (QWidget* history = buildHistory())
        layout->addWidget(history);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    showText();
    fitEditor();
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // The member pointer picks which of the form's texts this page writes. Program insertions
        // that call setPlainText without a blocker come through here too, so they are stored and
        // reported like typing.
        m_form.texts.*m_kind.text = m_editor->toPlainText();
        emit edited();
    });
    // The document's size also changes when lines wrap differently. The signal comes from the
    // layout object, so it still arrives while showText() blocks the editor's own signals.
    connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &ExecutionNotesTab::fitEditor);
}

// At least eight lines, and as many as the text takes at the field's width.
void ExecutionNotesTab::fitEditor()
{
    // For a QPlainTextEdit the document's height is counted in lines, not pixels, hence the
    // multiplication by the line spacing. With a spacing of 16, a margin of 4 and a frame of 1,
    // twelve lines give 192 + 8 + 2 + 8 = 210 pixels, and three lines are raised to eight, giving
    // 146.
    const int lines = std::max(8, int(std::ceil(m_editor->document()->size().height())));
    const int height = lines * m_editor->fontMetrics().lineSpacing() + int(2 * m_editor->document()->documentMargin())
        + 2 * m_editor->frameWidth() + 8;
    // Setting the height resizes the editor, so an unchanged value is skipped to avoid needless
    // layout work.
    if (m_editor->height() != height)
        m_editor->setFixedHeight(height);
}

void ExecutionNotesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A narrower field wraps the same text onto more lines.
    fitEditor();
}

void ExecutionNotesTab::showText()
{
    // Leaving equal text alone keeps the cursor where it is, since setPlainText would move it to
    // the start.
    if (m_editor->toPlainText() == m_form.texts.*m_kind.text)
        return;
    // The text comes from the form, so it must not be reported as an edit by the user.
    const QSignalBlocker quiet(m_editor);
    m_editor->setPlainText(m_form.texts.*m_kind.text);
}

// Sections stay in the order they were added, directly under the editor and above the history.
// With the editor at index 1, the first goes to 2 and the second to 3. This relies on the editor's
// parent having a QVBoxLayout, as the constructor sets up.
void ExecutionNotesTab::addSection(QWidget* section)
{
    auto* layout = qobject_cast<QVBoxLayout*>(m_editor->parentWidget()->layout());
    section->setParent(m_editor->parentWidget());
    layout->insertWidget(layout->indexOf(m_editor) + 1 + m_sections++, section);
}

void ExecutionNotesTab::offerCopy() { m_copy->setVisible(true); }

// Signals stay on here, so the new text reaches the form and edited() is emitted.
void ExecutionNotesTab::replaceText(const QString& text) { m_editor->setPlainText(text); }

void ExecutionNotesTab::setTemplates(JsonList templates)
{
    m_kind.templates = std::move(templates);
    buildTemplates();
}

void ExecutionNotesTab::buildTemplates()
{
    // A layout item doesn't own its widget, so both have to be deleted; otherwise the old field
    // would remain as a child of m_templates.
    while (QLayoutItem* item = m_templates->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // With no templates a button that leads to managing them takes the place of the select field.
    if (m_kind.templates.isEmpty()) {
        auto* create = makeTextButton(QString::fromUtf8("Sem modelos ainda — criar o primeiro"), m_templates);
        create->setObjectName(QStringLiteral("executionNoteFirstTemplate"));
        create->setIcon(themedIcon(u"menu_book", currentAccent().primary));
        connect(create, &QPushButton::clicked, this, &ExecutionNotesTab::manageTemplatesRequested);
        m_templates->layout()->addWidget(create);
        m_templates->layout()->setAlignment(create, Qt::AlignLeft);
        create->show();
        return;
    }
    auto* select = new AppSelectField(QString(), m_templates);
    QList<AppSelectOption> options;
    for (const QJsonObject& model : m_kind.templates)
        options.append({ readText(model, u"id"), readText(model, u"title", QStringLiteral("Modelo")) });
    select->setSortByLabel(false);
    select->setManage(
        AppSelectManage { [this] { emit manageTemplatesRequested(); }, true, QString::fromUtf8("Criar modelo…") });
    select->setOptions(options);
    select->setPlaceholder(m_kind.templatePlaceholder);
    connect(select, &AppSelectField::valueChanged, this, [this, select](const QVariant& value) {
        // A cleared field carries no template, so nothing is inserted.
        if (value.isNull())
            return;
        for (const QJsonObject& model : m_kind.templates)
            if (readText(model, u"id") == value.toString()) {
                // The body is stored as HTML, while the editor holds plain text.
                append(htmlToPlainText(readText(model, u"body")));
                break;
            }
        // The field returns to its placeholder after each pick, because it inserts text rather
        // than holding a choice. Blocking the signal keeps this reset from entering the handler
        // again.
        const QSignalBlocker quiet(select);
        select->setValue(QVariant());
    });
    m_templates->layout()->addWidget(select);
    select->show();
}

// Keeps the entries whose note isn't blank, splits them by service and takes the first five of
// each group in the order given. Seven of the same service and two others show 5 + 2, and the
// title counts 7. Without a procedure in the composition they all count as other services.
QWidget* ExecutionNotesTab::buildHistory()
{
    JsonList written;
    for (const QJsonObject& entry : m_form.composition().procedureHistory)
        if (!readText(entry, m_kind.historyKey).trimmed().isEmpty())
            written.append(entry);
    auto [same, others] = splitHistoryBySameService(
        written, m_form.composition().procedure ? readText(*m_form.composition().procedure, u"name") : QString());
    same = same.mid(0, 5);
    others = others.mid(0, 5);
    if (same.isEmpty() && others.isEmpty())
        return nullptr;
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* toggle = new QToolButton(box);
    toggle->setObjectName(QStringLiteral("executionNoteHistory"));
    toggle->setText(QStringLiteral("Histórico do paciente (%1)").arg(same.size() + others.size()));
    toggle->setIcon(themedIcon(u"history", appColors().inkMuted));
    toggle->setCheckable(true);
    // A section's heading, not a button box: flat, open or closed.
    toggle->setAutoRaise(true);
    toggle->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; font-weight: 600; }"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(toggle);
    auto* rows = new QWidget(box);
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(12, 0, 0, 0);
    const auto addEntries = [this, rows, list](const JsonList& entries) {
        for (const QJsonObject& entry : entries) {
            QStringList header;
            if (const QString date = executionShortDate(entry.value(u"date")); !date.isEmpty())
                header.append(date);
            if (const QString name = readText(entry, u"procedure_name").trimmed(); !name.isEmpty())
                header.append(name);
            const QString note = readText(entry, m_kind.historyKey).trimmed();
            // The header line ends with its compact "Repetir"; the note reads under it.
            auto* line = new QHBoxLayout;
            line->addWidget(executionLabel(header.join(QStringLiteral(" · ")), QStringLiteral("caption"), rows), 1);
            auto* repeat = makeTextButton(QStringLiteral("Repetir"), rows);
            repeat->setIcon(themedIcon(u"replay", currentAccent().primary));
            line->addWidget(repeat);
            list->addLayout(line);
            list->addWidget(executionLabel(note, QString(), rows));
            // The note is captured by value, because the entry lists are gone by the time of a
            // click.
            connect(repeat, &QPushButton::clicked, this, [this, note] {
                append(note);
                AppNotice::info(this, QStringLiteral("Texto repetido no campo."));
            });
        }
    };
    addEntries(same);
    // The subheading only separates two groups; a history made up of other services alone starts
    // without it.
    if (!same.isEmpty() && !others.isEmpty())
        list->addWidget(executionLabel(QStringLiteral("Outros serviços"), QStringLiteral("subtitle"), rows));
    addEntries(others);
    // Hidden to match the unchecked toggle, whose toggled signal drives the visibility from here
    // on.
    rows->setVisible(false);
    layout->addWidget(rows);
    connect(toggle, &QToolButton::toggled, rows, &QWidget::setVisible);
    return box;
}

// Shared by templates and history. The editor is set only when the joined text differs, so blank
// input causes no edit.
void ExecutionNotesTab::append(const QString& text)
{
    const QString next = appendedNote(m_editor->toPlainText(), text);
    if (next != m_editor->toPlainText())
        m_editor->setPlainText(next);
}

} // namespace oravela

#include "moc_execution_notes_tab.cpp"
