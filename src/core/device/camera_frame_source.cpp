#include "core/device/camera_frame_source.h"

#include "moc_camera_frame_source.cpp"
