// Keys described as DevTools takes them ({ code, key, text, modifiers },
// modifiers a mask: Alt 1, Ctrl 2, Meta 4, Shift 8) as WebDriver key
// actions, whose keys are characters or the code points WebDriver gives
// the keys without one.
'use strict';

const SPECIAL = {
  Escape: '\uE00C', Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', F5: '\uE035',
  Pause: '\uE00B', ShiftLeft: '\uE008', ControlLeft: '\uE009', AltLeft: '\uE00A',
  MetaLeft: '\uE03D', ShiftRight: '\uE050', ControlRight: '\uE051', AltRight: '\uE052',
  MetaRight: '\uE053', Space: ' ',
};
const MODIFIERS = [[2, '\uE009'], [1, '\uE00A'], [4, '\uE03D'], [8, '\uE008']];

const valueOf = (key) => SPECIAL[key.code] || key.text || key.key;

// The modifiers held with `key`, other than the key itself.
function heldWith(key) {
  const value = valueOf(key);
  return MODIFIERS.filter(([bit, modifier]) => (key.modifiers || 0) & bit && modifier !== value)
    .map(([, modifier]) => modifier);
}

function keyDownActions(key) {
  return [...heldWith(key), valueOf(key)].map((value) => ({ type: 'keyDown', value }));
}
function keyUpActions(key) {
  return [valueOf(key), ...heldWith(key).reverse()].map((value) => ({ type: 'keyUp', value }));
}

// press, keyDown and keyUp for a driver with keyActions(actions).
function withKeys(driver) {
  driver.keyDown = (key) => driver.keyActions(keyDownActions(key));
  driver.keyUp = (key) => driver.keyActions(keyUpActions(key));
  driver.press = (key) => driver.keyActions([...keyDownActions(key), ...keyUpActions(key)]);
  return driver;
}

module.exports = { withKeys };
