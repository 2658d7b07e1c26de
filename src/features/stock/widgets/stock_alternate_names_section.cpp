/*
 * Shows a foldable list of names as editable rows, with one string list as the only source for
 * what is drawn. Folding, adding and removing change the list or the fold flag and then rebuild
 * the rows through render(). Typing writes straight into the list without a rebuild, so the field
 * keeps its focus and cursor. The edited() signal follows typing, adding and removing, but not
 * folding.
 */
#include "features/stock/widgets/stock_alternate_names_section.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace oravela {

StockAlternateNamesSection::StockAlternateNamesSection(const QStringList& names, QWidget* parent)
    : QFrame(parent)
    , m_names(names)
{
    setObjectName(QStringLiteral("stockAlternateNames"));
    setStyleSheet(QStringLiteral("QFrame#stockAlternateNames { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("stockAlternateNamesHeader"));
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setIcon(themedIcon(u"sell", appColors().sage700));
    m_header->setCursor(Qt::PointingHandCursor);
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    column->addWidget(m_header, 0, Qt::AlignLeft);
    m_body = new QWidget(this);
    m_rows = new QVBoxLayout(m_body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    // The section starts folded, so this first pass only sets the header text and hides the body.
    render();
}

// Returned as typed: blank rows, surrounding spaces and duplicates are still in the list.
QStringList StockAlternateNamesSection::names() const { return m_names; }

void StockAlternateNamesSection::setExpanded(bool expanded)
{
    m_expanded = expanded;
    render();
}

void StockAlternateNamesSection::updateHeader()
{
    // Blank rows count too: two names and one unfilled row give "Nomes Alternativos (3)".
    m_header->setText(m_names.isEmpty() ? QStringLiteral("Nomes Alternativos")
                                        : QStringLiteral("Nomes Alternativos (%1)").arg(m_names.size()));
}

void StockAlternateNamesSection::render()
{
    updateHeader();
    m_fields.clear();
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Deletion is deferred because render() can run from the click of a button inside one of
        // these rows. The old widgets therefore stay children of the body for a while: they are
        // hidden now, and the mark keeps the loop at the end from showing them again.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setProperty("retired", true);
            widget->deleteLater();
        }
        delete item;
    }
    m_body->setVisible(m_expanded);
    // While folded no fields exist, so fields() is empty until the section is opened.
    if (!m_expanded)
        return;
    auto* about = new QLabel(QStringLiteral("Esta lista foi criada pelo seu Davidadudo IA, ele cadastrou abaixo outros "
                                            "nomes pelo qual esse item foi referido nas Notas Fiscais de seus "
                                            "fornecedores."),
        m_body);
    about->setProperty("textRole", QStringLiteral("muted"));
    about->setWordWrap(true);
    m_rows->addWidget(about);
    if (m_names.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhum nome alternativo."), m_body);
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        m_rows->addWidget(none);
    }
    for (int index = 0; index < m_names.size(); ++index) {
        auto* row = new QWidget(m_body);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("Nome %1").arg(index + 1), row));
        auto* field = new QLineEdit(m_names.at(index), row);
        field->setPlaceholderText(QStringLiteral("Ex.: AGULHA HIPODÉRMICA 30X7"));
        field->setAccessibleName(QStringLiteral("Nome %1").arg(index + 1));
        // The captured index stays right only because adding and removing rebuild the rows. With
        // three names, removing index 1 moves the last name from 2 to 1, and its new row captures
        // 1.
        connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_names[index] = text;
            Q_EMIT edited();
        });
        layout->addWidget(field, 1);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row, 18, 32);
        connect(remove, &AppIconButton::clicked, this, [this, index] {
            m_names.removeAt(index);
            render();
            Q_EMIT edited();
        });
        layout->addWidget(remove);
        m_rows->addWidget(row);
        m_fields.append(field);
    }
    QPushButton* add = makeTextButton(QStringLiteral("Adicionar nome"), m_body);
    connect(add, &QPushButton::clicked, this, [this] {
        m_names.append(QString());
        render();
        // New names go to the end, so the last field is the one just added.
        if (!m_fields.isEmpty())
            m_fields.last()->setFocus(Qt::OtherFocusReason);
        Q_EMIT edited();
    });
    m_rows->addWidget(add, 0, Qt::AlignLeft);
    // Shown at once, not on the layout's queued show: the new field can take the focus right away.
    if (m_body->isVisible()) {
        // Direct children are enough, since a shown row brings its own label, field and button
        // along.
        for (QWidget* part : m_body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!part->property("retired").toBool())
                part->show();
        }
    }
}

} // namespace oravela

#include "moc_stock_alternate_names_section.cpp"
