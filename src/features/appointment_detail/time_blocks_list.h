#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;

// Whose dated blocks a list shows: a room's or a professional's, by the name blocks carry.
struct TimeBlocksOwner
{
    enum class Kind { room, professional };
    Kind kind = Kind::room;
    QString name;
    // The rooms the block dialog offers for a professional's block.
    QStringList roomNames {};
};

// The dated blocks of one room or professional: a card per block (tap to change or delete it) and "Novo
// bloqueio", which asks about the appointments underneath before creating. Every change is sent at once
// and the list is read again. Times show on the clinic's clock; a new block opens on the clinic's day.
class TimeBlocksList : public QWidget
{
    Q_OBJECT

public:
    explicit TimeBlocksList(TimeBlocksOwner owner, QWidget* parent = nullptr);

    const JsonList& blocks() const { return m_blocks; }
    bool isLoading() const { return m_loading; }
    AppCreateButton* createButton() const { return m_create; }
    void openBlock(const QJsonObject& block);
    void openNew();

    // The card's line of dates and times (for tests): "dd/MM/yyyy • HH:mm - HH:mm" or the repeat's range.
    static QString blockLine(const QJsonObject& block);

private:
    QCoro::Task<> load();
    QCoro::Task<> create();
    QCoro::Task<> edit(QJsonObject block);
    void redraw();
    QWidget* card(const QJsonObject& block);

    TimeBlocksOwner m_owner;
    JsonList m_blocks;
    bool m_loading = false;
    // Once a read succeeded, a failed one keeps what it read.
    bool m_loaded = false;
    // A removal is under way.
    bool m_busy = false;
    bool m_reading = false;
    int m_loadRound = 0;
    QString m_error;
    AppCreateButton* m_create;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
    QVBoxLayout* m_slot = nullptr;
};

} // namespace oravela
