#pragma once
// Names of the haptics types, for headers that only hold pointers or references to them.
namespace engine::haptics {

class Backend;
class RecordingBackend;
struct VibrationPattern;

}  // namespace engine::haptics
