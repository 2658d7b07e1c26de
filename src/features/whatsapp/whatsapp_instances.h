#pragma once

// What other features read of the clinic's WhatsApp numbers: which one to reconnect, the units a number may
// serve, the connection state of a record.
#include "features/whatsapp/models/whatsapp_instance_rules.h"
