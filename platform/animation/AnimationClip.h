#pragma once
// An animation clip as the animation controller sees it: a named length of time, looping or
// not, with events placed at moments of it. (Poses are the renderer's business.)
//
// An event calls a named method on the animator's scene object when the playhead reaches its
// time; see AnimationEventReceiver.

#include <string>
#include <vector>

namespace platform {

struct AnimationEventArgs {
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

struct AnimationEvent {
  float time = 0;  // seconds from the clip's start
  std::string functionName;
  AnimationEventArgs args;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order (AddEvent keeps them so)

  AnimationClip& AddEvent(float time, std::string functionName, AnimationEventArgs args = {});
};

}  // namespace platform
