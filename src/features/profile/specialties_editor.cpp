/*
 * Lets the user edit a list of specialties, each with a registration, as rows of two text fields
 * and a remove button. m_lines holds the rows in screen order and is the only state; the texts
 * stay in the fields and areas() reads them from there. Typing and removing both go through
 * refresh(), which renews error texts, remove buttons and tab order, and then emit changed() with
 * the cleaned list. Adding a blank row refreshes but emits nothing.
 */
#include "features/profile/specialties_editor.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/profile/models/profile_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

SpecialtiesEditor::SpecialtiesEditor(const JsonList& initial, bool showHeading, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("specialtiesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (showHeading) {
        auto* title = new QLabel(QStringLiteral("Especialidades"), this);
        title->setProperty("textRole", QStringLiteral("subtitle"));
        column->addWidget(title);
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Cada especialidade com seu registro (ex.: RQE). A 1ª é usada como principal."), this,
            "caption"));
    }
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    column->addLayout(m_rows);
    auto* addButton = makeTextButton(QStringLiteral("Especialidade"), this);
    addButton->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
    connect(addButton, &QPushButton::clicked, this, &SpecialtiesEditor::add);
    column->addWidget(addButton, 0, Qt::AlignLeft);
    m_add = addButton;
    // An empty list still gets one blank line, so there is a field to type in from the start.
    if (initial.isEmpty())
        addLine({}, {});
    for (const QJsonObject& record : initial)
        addLine(readText(record, u"specialty"), readText(record, u"registration"));
    // Once, after all the lines are in, since the state of the remove buttons depends on how many
    // there are.
    refresh();
}

JsonList SpecialtiesEditor::areas() const
{
    QList<PracticeAreaLine> lines;
    for (const Line& line : m_lines)
        lines.append({ line.area->text(), line.registration->text() });
    return cleanPracticeAreas(lines);
}

// QList::value() gives a zeroed Line for an index out of range, so the result is then a null
// pointer and not a crash.
QLineEdit* SpecialtiesEditor::areaField(int line) const { return m_lines.value(line).area; }

QLineEdit* SpecialtiesEditor::registrationField(int line) const { return m_lines.value(line).registration; }

void SpecialtiesEditor::addLine(const QString& area, const QString& registration)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* areaEdit = new QLineEdit(area);
    areaEdit->setObjectName(QStringLiteral("practiceAreaName"));
    auto* areaFrame = new AppFieldFrame(QStringLiteral("Especialidade"), areaEdit, row);
    layout->addWidget(areaFrame, 3, Qt::AlignTop);
    auto* registrationEdit = new QLineEdit(registration);
    registrationEdit->setObjectName(QStringLiteral("practiceAreaRegistration"));
    registrationEdit->setPlaceholderText(QStringLiteral("RQE 12345"));
    layout->addWidget(new AppFieldFrame(QStringLiteral("Registro"), registrationEdit, row), 2, Qt::AlignTop);
    auto* removeButton = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover especialidade"), row);
    layout->addWidget(removeButton, 0, Qt::AlignTop);
    // The row is captured and not its index: indexes shift when an earlier line is removed, the
    // pointer stays right.
    connect(removeButton, &QAbstractButton::clicked, this, [this, row] { remove(row); });
    // textEdited comes from the user's typing only, so text set by code does not emit changed().
    connect(areaEdit, &QLineEdit::textEdited, this, &SpecialtiesEditor::edited);
    connect(registrationEdit, &QLineEdit::textEdited, this, &SpecialtiesEditor::edited);
    m_rows->addWidget(row);
    // Shown now, not a turn later: an added line takes the focus at once.
    row->show();
    m_lines.append({ row, areaEdit, areaFrame, registrationEdit, removeButton });
}

void SpecialtiesEditor::add()
{
    addLine({}, {});
    refresh();
    m_lines.last().area->setFocus(Qt::OtherFocusReason);
}

void SpecialtiesEditor::remove(QWidget* row)
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].row != row)
            continue;
        // The entry leaves m_lines first, so refresh() no longer reaches the row's fields. The row
        // itself is deleted later because this call comes from the click of a button inside it;
        // until then it is hidden.
        m_lines.removeAt(i);
        row->hide();
        row->deleteLater();
        break;
    }
    refresh();
    Q_EMIT changed(areas());
}

void SpecialtiesEditor::edited()
{
    refresh();
    Q_EMIT changed(areas());
}

void SpecialtiesEditor::refresh()
{
    // A lone line with an empty specialty cannot be removed. With "Cardiologia" in it the button
    // works and leaves no line at all; two blank lines can both be removed until one is left.
    const bool single = m_lines.size() == 1;
    for (const Line& line : m_lines) {
        const bool lacksName = practiceAreaLacksName({ line.area->text(), line.registration->text() });
        // An empty text clears an error shown before, so each pass sets the frame either way.
        line.areaFrame->setErrorText(
            lacksName ? QStringLiteral("Escreva a especialidade, senão o registro não é salvo") : QString());
        line.remove->setEnabled(!(single && line.area->text().isEmpty()));
    }
    chainTabOrder();
}

// The add button was made before any line: without this Tab would reach it first, and a line added later
// would come after everything else on the page.
void SpecialtiesEditor::chainTabOrder()
{
    // Links each control to the one before it. Two lines give area 1, registration 1, remove 1,
    // area 2, registration 2, remove 2, then the add button. With no lines previous stays null and
    // nothing is linked.
    QWidget* previous = nullptr;
    for (const Line& line : std::as_const(m_lines)) {
        for (QWidget* next : { static_cast<QWidget*>(line.area), static_cast<QWidget*>(line.registration),
                 static_cast<QWidget*>(line.remove) }) {
            if (previous)
                QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
    if (previous)
        QWidget::setTabOrder(previous, m_add);
}

} // namespace oravela

#include "moc_specialties_editor.cpp"
