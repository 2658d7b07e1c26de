#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class PageScaffold;

// "Assistente de receitas": what the AI of the assisted prescription and report may consult, and the
// reference material uploaded for it to read. Editing needs "settings.write".
class PrescriptionAssistantSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PrescriptionAssistantSettingsTab(QWidget* parent = nullptr);
    ~PrescriptionAssistantSettingsTab() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    QPushButton* configureButton() const { return m_configure; }
    const QJsonObject& settings() const { return m_settings; }
    const QList<QJsonObject>& files() const { return m_files; }
    bool isUploading() const { return m_uploading; }

private:
    struct Record
    {
        QJsonObject settings;
        QList<QJsonObject> files;
    };

    void load();
    void loaded(std::exception_ptr error);
    QCoro::Task<> upload();
    void remove(const QJsonObject& file, QAbstractButton* button);
    QCoro::Task<> configure();
    void redraw();
    QWidget* summaryCard();
    QWidget* fileRow(const QJsonObject& file);
    static bool canManage();

    LoadState<Record> m_loads;
    QJsonObject m_settings;
    QList<QJsonObject> m_files;
    bool m_loaded = false;
    bool m_uploading = false;
    // The files whose removal is asked or on its way.
    QSet<QString> m_removing;
    PageScaffold* m_scaffold;
    QPushButton* m_configure;
    QPushButton* m_upload = nullptr;
    QPushButton* m_emptyUpload = nullptr;
    QWidget* m_content;
    QVBoxLayout* m_column;
};

} // namespace oravela
