#pragma once

#include <QJsonObject>

namespace oravela {

class PatientContractsPanel;

// The contracts panel's flows that run through several dialogs and requests. Each starts at once and
// continues only while the panel lives; none runs while the panel is busy with another.

// Picks templates, writes the drafts, saves them and takes them to the patient's signature.
void openSendPicker(PatientContractsPanel* panel);
// Changes a draft contract in the term editor and saves it as a draft.
void editContract(PatientContractsPanel* panel, const QJsonObject& contract);
// Reviews one draft's PDF and takes it to the patient's signature.
void sendForSignature(PatientContractsPanel* panel, const QJsonObject& contract);
// Signs in person now, or joins a signed paper copy to the contract.
void showJuntarDialog(PatientContractsPanel* panel, const QJsonObject& contract);
// Signs the contract with the professional's A1 certificate kept by the service, after confirming.
void signWithLocalA1(PatientContractsPanel* panel, const QJsonObject& contract);
// Keeps a paper document signed outside the program as a new, signed contract.
void attachSignedDocument(PatientContractsPanel* panel);
// With the professional's ICP-Brasil cloud certificate (VIDaaS, or BirdID), once the provider authorised this
// program; told and left when it is not configured or not authorised.
void signWithCloudCertificate(PatientContractsPanel* panel, const QJsonObject& contract, bool birdId);

} // namespace oravela
