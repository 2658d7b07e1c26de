#include "features/patients/form/patient_tag_chips.h"

#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace oravela {

PatientTagChips::PatientTagChips(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Tags"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    layout->addWidget(title);
    QScrollArea* scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* line = new QWidget(scroll);
    m_row = new QHBoxLayout(line);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    // The line keeps the width of its whole chips: too long for the form, it scrolls sideways instead of
    // squeezing them and cutting their texts.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
    scroll->setWidget(line);
    layout->addWidget(scroll);
    rebuild();
}

void PatientTagChips::setOptions(const QStringList& options)
{
    m_options = options;
    rebuild();
}

void PatientTagChips::setTags(const QStringList& tags)
{
    m_tags = tags;
    rebuild();
}

QPushButton* PatientTagChips::chip(const QString& text) const
{
    for (QPushButton* button : m_chips) {
        if (button->property("tag").toString() == text)
            return button;
    }
    return nullptr;
}

void PatientTagChips::rebuild()
{
    qDeleteAll(m_chips);
    m_chips.clear();
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    QStringList shown = m_options;
    for (const QString& tag : std::as_const(m_tags)) {
        if (!shown.contains(tag))
            shown.append(tag);
    }
    for (const QString& text : std::as_const(shown)) {
        // A clinic's tag is shown as written: an "&" in it is no shortcut.
        auto* button = new QPushButton(plainButtonText(text), m_row->parentWidget());
        button->setObjectName(QStringLiteral("patientTag-") + text);
        button->setProperty("tag", text);
        button->setCheckable(true);
        button->setChecked(m_tags.contains(text));
        connect(button, &QPushButton::toggled, this, [this, text](bool on) { toggle(text, on); });
        m_row->addWidget(button);
        m_chips.append(button);
    }
    m_row->addStretch(1);
    // Room for one line of chips and the sideways scroll bar under it.
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    m_scroll->setFixedHeight(chipHeight + m_scroll->horizontalScrollBar()->sizeHint().height() + 4);
    // Chips made after the form's later fields keep their place between its neighbours in the Tab order.
    keepTabStopsInPlace(this);
}

void PatientTagChips::toggle(const QString& tag, bool on)
{
    QStringList tags = m_tags;
    if (on && !tags.contains(tag))
        tags.append(tag);
    else if (!on)
        tags.removeAll(tag);
    m_tags = tags;
    // A tag the clinic no longer offers leaves the line once unselected; queued, as its chip is still
    // delivering the click.
    if (!on && !m_options.contains(tag))
        QMetaObject::invokeMethod(this, &PatientTagChips::rebuild, Qt::QueuedConnection);
}

} // namespace oravela

#include "moc_patient_tag_chips.cpp"
