#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;

namespace oravela {

class FlowLayout;

// The conversation's tags as chips with a remove button, and "Etiqueta" to put another one (picked or
// created in the picker). Each change is a single request; the list the service answers with replaces the
// chips and goes to the host. Only one change runs at a time.
class WhatsAppTagsSection : public QWidget
{
    Q_OBJECT

public:
    using TagsChanged = std::function<void(const JsonList&)>;

    WhatsAppTagsSection(QString conversationId, JsonList tags, TagsChanged onTagsChanged, QWidget* parent = nullptr);

    const JsonList& tags() const { return m_tags; }
    QPushButton* addChip() const { return m_add; }
    bool isBusy() const { return m_busy; }

private:
    void redraw();
    QCoro::Task<> add();
    QCoro::Task<> run(std::function<QCoro::Task<JsonList>()> change);

    QString m_conversationId;
    JsonList m_tags;
    TagsChanged m_onTagsChanged;
    FlowLayout* m_flow;
    QPushButton* m_add;
    bool m_busy = false;
};

} // namespace oravela
