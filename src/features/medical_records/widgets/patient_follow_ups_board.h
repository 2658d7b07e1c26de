#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

#include <exception>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class CountBadge;

// The open follow-ups of the patient's recorded consultations, by category, in a card that folds. A user
// who may write to the record marks them resolved (with an undo); the instructions to send are copied as a
// list. Takes no space when nothing is open.
class PatientFollowUpsBoard : public QWidget
{
    Q_OBJECT

public:
    PatientFollowUpsBoard(QString patientId, bool canWrite, QWidget* parent = nullptr);

    void setCanWrite(bool canWrite);
    bool isExpanded() const { return m_expanded; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void build();
    void redraw();
    void redrawHeader();
    void addCategory(const QString& key, const QString& title, const QString& icon);
    QWidget* itemRow(const QJsonObject& followUp, QWidget* parent);
    void resolve(const QJsonObject& followUp);
    void undo(const QJsonObject& followUp, int index);
    void copy(const QString& category);
    void putBack(const QJsonObject& followUp, int index);
    void readAgainIfUnknown(std::exception_ptr error);

    QString m_patientId;
    bool m_canWrite;
    bool m_expanded = true;
    LoadState<JsonList> m_state;
    JsonList m_followUps;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_badgeSlot = nullptr;
    QLabel* m_word = nullptr;
    QLabel* m_chevron = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
};

} // namespace oravela
